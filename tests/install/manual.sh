#!/usr/bin/env bash
# The manual page: mandoc and groff find nothing to warn about, and every
# command word the help lists has its entry.
# Usage: manual.sh doc/vimbral.1 path/to/vimbral
set -u
page=${1:?usage: manual.sh MANUAL BINARY}
binary=${2:?usage: manual.sh MANUAL BINARY}
command -v mandoc >/dev/null || { echo "SKIP: mandoc is not installed (scripts/deps test)"; exit 77; }
command -v groff >/dev/null || { echo "SKIP: groff is not installed (scripts/deps test)"; exit 77; }
bad=0
said=$(mandoc -T lint -W style "$page" 2>&1) || bad=1
[ -z "$said" ] || { echo "mandoc: $said"; bad=1; }
said=$(groff -ww -man -z "$page" 2>&1) || bad=1
[ -z "$said" ] || { echo "groff: $said"; bad=1; }
said=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || bad=1
[ -z "$said" ] || { echo "man: $said"; bad=1; }

# "  vimbral WORD ..." lines of the help; each WORD an entry (.B or .BI).
words=$("$binary" --help | sed -n 's/^  vimbral \([^ ]*\).*/\1/p')
[ -n "$words" ] || { echo "the help lists no words"; bad=1; }
for word in $words; do
    roff=${word//-/\\-}
    grep -qE "^\.BI? \"?${roff//\\/\\\\}( |\"|$)" "$page" || {
        echo "no entry for '$word' in $page"
        bad=1
    }
done
[ $bad = 0 ] && echo "manual ok: $(echo $words)"
exit $bad
