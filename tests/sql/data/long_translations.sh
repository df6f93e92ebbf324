# Writes the translation file of translation_long.sql into the current
# directory: texts of 40,000 to 70,000 bytes, made here rather than kept as
# data.
a() { head -c "$1" /dev/zero | tr '\0' a; }
{
  printf '1\006short\n'
  printf '2\006'; a 40000; printf '\n'
  printf '3\006'; a 65535; printf '\n'
  printf '4\006'; a 65541; printf '\n'
  printf '5\006'; yes 'Д' | head -n 35000 | tr -d '\n'; printf '\n'
  printf '6\006short too\n'
} > 'udf_trans_p$7_l$1.ktb'
