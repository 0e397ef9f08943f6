#!/bin/bash
# Measures tobaro-print on generated order lists in the B2 exchange layout (code page 932): peak
# memory (resident set, from /usr/bin/time) and pages per second at 1,000, 10,000 and 100,000
# rows into one PDF, each run with a new issue ledger. At 1,000 and 10,000 rows the same batch runs
# also with the C library allocator's own thresholds (TOBARO_MALLOC_DEFAULTS) and the two PDF files
# are compared (the PDF's creation date aside). Sizes can be given: scripts/batch-memory.sh 1000 5000
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[[ ${#sizes[@]} -eq 0 ]] && sizes=(1000 10000 100000)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tobaro-print >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A B2 file of n rows: every fourth cash on delivery, time slots old and new, postcodes and
# telephone numbers without their leading zero now and then.
b2_file() {
  awk -v n="$1" 'BEGIN {
    print "お客様管理番号,送り状種類,出荷予定日,お届け予定日,配達時間帯,お届け先電話番号,お届け先郵便番号,お届け先住所,お届け先アパートマンション名,お届け先名,品名１,品名２,ｺﾚｸﾄ代金引換額（税込),発行枚数"
    split("0812,1416,1618,1820,1921,1214,", slot, ",")
    split("1000001|5300001|6048001|8100001|0600001", code, "|")
    split("東京都千代田区千代田1-1|大阪府大阪市北区梅田1-2-3|京都府京都市中京区河原町通三条上る恵比須町427|福岡県福岡市中央区天神2-3-4|北海道札幌市中央区北1条西2丁目", street, "|")
    for (i = 0; i < n; i++) {
      k = i % 5 + 1
      printf "B%06d,%s,2026/12/18,,%s,%s,%s,%s,%s,お客様 %d,商品 %d,,%s,1\r\n", i, (i % 4 ? "0" : "2"), slot[i % 7 + 1],
        (i % 9 ? "0312345678" : "312345678"), (i % 11 ? code[k] : substr(code[k], 2)), street[k],
        (i % 3 ? "" : "トバロマンション" (100 + i % 300) "号室"), i, i % 13, (i % 4 ? "" : 1000 + i)
    }
  }' | iconv -f UTF-8 -t CP932
}

run() {  # run NAME CSV PDF [env...]: prints "peak-MB pages/s"
  local name=$1 csv=$2 pdf=$3
  shift 3
  rm -rf "$work/ledger-$name"
  (cd build/bin && env "$@" /usr/bin/time -f "%M" ./tobaro-print "$csv" --pdf "$pdf" \
     --ledger "$work/ledger-$name/ledger.sqlite" 2>"$work/$name.err" >/dev/null) || true
  local kb pages
  kb=$(tail -1 "$work/$name.err")
  pages=$(grep -oE '[0-9.]+ pages/s' "$work/$name.err" | tail -1 | cut -d' ' -f1)
  echo "$((kb / 1024)) $pages"
}

printf "%8s  %10s  %8s  %s\n" rows "peak MB" pages/s "allocator defaults (peak MB, pages/s, PDF)"
for n in "${sizes[@]}"; do
  b2_file "$n" >"$work/orders.csv"
  read -r mb pps < <(run "fixed$n" "$work/orders.csv" "$work/fixed.pdf")
  other=""
  if [[ $n -le 10000 ]]; then
    read -r mb2 pps2 < <(run "defaults$n" "$work/orders.csv" "$work/defaults.pdf" TOBARO_MALLOC_DEFAULTS=1)
    same=$(cmp -s <(grep -av CreationDate "$work/fixed.pdf") <(grep -av CreationDate "$work/defaults.pdf") && echo identical || echo DIFFERENT)
    other="$mb2 MB, $pps2 pages/s, $same"
  fi
  printf "%8d  %10d  %8s  %s\n" "$n" "$mb" "$pps" "$other"
done
