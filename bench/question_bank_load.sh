#!/usr/bin/env bash
# The whole program loading a large question bank and exporting it
# (`--exportToCSV`), against `wc -l` of the same file, in one hyperfine run;
# then the peak resident size of each (/usr/bin/time).
#
# Three generated banks, with accented letters (the first two choice and written
# questions in turn):
#   long   (default) every question with an [I] text and [P] points, about 440
#          bytes a question: a 40 MB bank holds about 95,000 questions, and a
#          run loads every one of them (the default range stops at 99,999);
#   short  the question file of question_parse_bench (CRLF line ends, [P] on
#          the choice questions, [I] on the written ones), about 185 bytes a
#          question: a run loads the first 99,999 of about 227,000;
#   oneline 700,000 choice questions of one line each, about 85 bytes a
#          question (59 MB, whatever -s says), all loaded (--stopAt 700000).
#
# With several binaries, each is measured in the same run, so that a before
# and an after meet the same load.
#
#   bench/question_bank_load.sh [-s MB] [-b long|short|oneline] [Quizmill binary...]
#   (defaults: 40 MB, long, build/bin/Quizmill)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=40
bank=long
while getopts "s:b:" option; do
  case $option in
    s) megabytes=$OPTARG ;;
    b) bank=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
labels=("${@:-build/bin/Quizmill}")
binaries=()
for binary in "${labels[@]}"; do binaries+=("$(realpath "$binary")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

LC_ALL=C awk -v mb="$megabytes" -v bank="$bank" '
BEGIN {
  target = mb * 1048576
  end = bank == "short" ? "\r\n" : "\n"
  if (bank == "oneline") {
    for (n = 1; n <= 700000; n++)
      printf "[Q]Questão %d: que comando mostra os ficheiros escondidos?[1]ls -a[0]ls -l[0]ls\n", n
    exit
  }
  t = "[S]Redes e Sistemas Operativos" end "[A]Professora Ana Conceição" end
  printf "%s", t
  size = length(t)
  for (n = 1; size < target; n++) {
    if (bank == "short" && n % 2)
      q = "[Q]Questão " n ": qual é a opção correcta para a configuração da interface?\r\n" \
          "[1]ip address 10.0.0." n " 255.255.255.0\r\n[0]Nenhuma das opções\r\n[0]Não sei\r\n[P]0.5\r\n"
    else if (bank == "short")
      q = "[Q]Questão " n ": escreve os comandos que mostram os ficheiros [e as permissões]\r\n" \
          "[W]ls -l[||]ls -la[||] dir -l \r\nstat ficheiro.txt[||]stat ./ficheiro.txt\r\n" \
          "[I]Informação: ação e coração.\r\n"
    else if (n % 2)
      q = "[Q]Questão " n ": qual é a opção correcta para configurar o endereço da interface \"eth" n % 8 "\"\n" \
          "do router R" n % 50 " na rede de gestão 10." n % 250 ".0.0/16?\n" \
          "[1]ip address 10." n % 250 ".0.1 255.255.0.0\n" \
          "[0]ip address 10." n % 250 ".0.1 255.255.255.0\n" \
          "[0]ip address 10." n % 250 ".0.0 255.255.0.0 (o endereço da rede)\n" \
          "[0]Nenhuma das opções anteriores\n" \
          "[I]Informação: a máscara de /16 é 255.255.0.0 e o primeiro endereço\n" \
          "utilizável da rede é o .1; a ação não precisa de reiniciar a interface.\n" \
          "[P]0.001\n"
    else
      q = "[Q]Questão " n ": escreve os comandos que mostram os ficheiros da pasta /srv/" n " com as\n" \
          "permissões, e depois o dono do ficheiro notas.txt dessa pasta\n" \
          "[W]ls -l /srv/" n "[||]ls -la /srv/" n "[||] dir -l /srv/" n " \n" \
          "stat -c %U /srv/" n "/notas.txt[||]stat --format=%U /srv/" n "/notas.txt\n" \
          "[I]Informação: o ls com -l mostra as permissões; o stat com -c %U mostra só\n" \
          "o nome do dono do ficheiro.\n" \
          "[P]0.001\n"
    printf "%s", q
    size += length(q)
  }
}' >bank.txt
echo "bank.txt ($bank): $(stat -c %s bank.txt) bytes, $(grep -c '\[Q\]' bank.txt) questions, $(wc -l <bank.txt) lines"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

range=()
if [ "$bank" = oneline ]; then range=(--stopAt 700000); fi
commands=("wc -l bank.txt")
for binary in "${binaries[@]}"; do commands+=("$binary bank.txt ${range[*]} --exportToCSV bank.csv"); done
hyperfine -N --warmup 2 --runs 10 "${commands[@]}"

for i in "${!binaries[@]}"; do
  "${binaries[$i]}" bank.txt "${range[@]}" --exportToCSV bank.csv >/dev/null
  echo "${labels[$i]}: CSV of $(stat -c %s bank.csv) bytes, $(wc -l <bank.csv) lines"
done
size=$(stat -c %s bank.txt)
for command in "${commands[@]}"; do
  peak=$(/usr/bin/time -f %M $command 2>&1 >/dev/null | tail -1)
  echo "peak resident size, $command: $peak KiB, $(awk -v k="$peak" -v s="$size" 'BEGIN { printf "%.2f", k * 1024 / s }')x the file"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
