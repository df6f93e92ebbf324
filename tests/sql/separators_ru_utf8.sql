-- locale: ru_RU.UTF-8
-- env: LC_ALL=ru_RU.UTF-8
-- glibc's Russian thousands separator is the narrow no-break space U+202F,
-- which Windows-1251 lacks: the no-break space (C2 A0) comes back, not "?".
INPUT 'data/separators.sql';
