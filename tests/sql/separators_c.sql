-- env: LC_ALL=C
-- The "C" locale: the decimal point, and no thousands separator at all.
INPUT 'data/separators.sql';
