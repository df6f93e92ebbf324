#!/usr/bin/env bash
# Builds the module, starts an embedded Firebird 3 with a scratch UTF-8
# database, declares every function from sql/KX_UDF_u8.sql and runs a query
# that calls a function of every family.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target KX_UDF_u8 >/dev/null

work=$(mktemp -d /tmp/kx_udf_showcase.XXXXXX)
trap 'rm -rf "$work"' EXIT
. tools/fb_env.sh
kx_fb_private_root "$work" "$source_dir/build"
# isql-fb, copied, is the host process: the module looks for translation
# files beside it.
cp "$(command -v isql-fb)" "$work/isql-fb"
printf '1\006Hello, world\n2\006Привет, мир\n' > "$work/udf_trans_p\$1_l\$1.ktb"

cat > "$work/showcase.sql" <<SQL
CREATE DATABASE '$work/showcase.fdb' DEFAULT CHARACTER SET UTF8;
INPUT '$source_dir/sql/KX_UDF_u8.sql';
COMMIT;
SET LIST ON;
SELECT
  UDF_Round(2.675, 2)                                   AS ROUND_2_675,
  UDF_Round_Bank(2.5, 0)                                AS ROUND_BANK_2_5,
  UDF_Round_Up(1.01, 0)                                 AS ROUND_UP_1_01,
  UDF_RoundStr(1234567890123456, 0)                     AS ROUNDSTR,
  UDF_Power(2, 10)                                      AS POWER_2_10,
  UDF_Div(-7, 2) || ' ' || UDF_Mod(-7, 2)               AS DIV_MOD,
  UDF_Random(1)                                         AS RANDOM_BELOW_1,
  '[' || lrTrim('  Щука Иванова  ') || ']'             AS TRIMMED,
  udf_QuotedStrU('it''s', '')                           AS QUOTED,
  UDF_StrReplace_Utf8('Да да', 'да', 'нет')              AS REPLACED,
  UDF_Integer_In_Words(12345)                           AS IN_WORDS_EN,
  UDF_Integer_In_Words_New(21, 2, 1)                    AS IN_WORDS_RU,
  udf_translit('Щука в «реке»')                         AS TRANSLIT,
  UDF_cmp_transcript('КОТ', 'KOT')                      AS SAME_SHAPE,
  UDF_UTF8String_Is_Valid('Привет', 1251)               AS FITS_1251,
  UDF_Trans(1, 1, 2)                                    AS TRANSLATION,
  UDF_Test2('ab', 3)                                    AS REPEATED,
  UDF_Sleep(10)                                         AS SLEPT,
  '[' || UDF_DecimalSeparator() || ']'                  AS DECIMAL_SEPARATOR
FROM RDB\$DATABASE;
SQL
cd "$work" && ./isql-fb -q -ch UTF8 -i showcase.sql
