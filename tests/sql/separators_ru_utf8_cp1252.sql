-- locale: ru_RU.UTF-8
-- env: LC_ALL=ru_RU.UTF-8
-- env: KX_UDF_ANSI_CODEPAGE=1252
-- The same under Windows-1252, which lacks U+202F too and keeps its
-- no-break space at A0 as well.
INPUT 'data/separators.sql';
