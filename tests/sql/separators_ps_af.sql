-- locale: ps_AF.UTF-8
-- env: LC_ALL=ps_AF.UTF-8
-- Pashto (Afghanistan): the Arabic decimal and thousands separators U+066B
-- and U+066C have no place in the ANSI page, so the fallbacks "." and ","
-- stand in for them; UDF_RoundStr writes 3.14, not 3?14.
INPUT 'data/separators.sql';
