-- locale: fr_FR.UTF-8
-- env: LC_ALL=fr_FR.UTF-8
-- French: the decimal comma, and U+202F between digit groups, which the
-- page lacks: the no-break space comes back.
INPUT 'data/separators.sql';
