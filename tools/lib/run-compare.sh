# Shell functions that name the first difference between two runs of a
# headless program; sourced by tools/compare-runs and tools/replays. Each prints
# one short phrase ("player.x: expected 64, got 72") and nothing when the two
# sides agree. The labels say which side is which ("host"/"ARM", "expected"/"got").

# first_field A B [LABEL_A LABEL_B]: the first differing field of two JSON
# states, named by its path ("player.x: host 64, ARM 72").
first_field() {
  awk -v la="${3:-host}" -v lb="${4:-ARM}" '
    function flatten(s, out,    i, c, quoted, list, depth, token, key, n, path) {
      n = 0; depth = 0; quoted = 0; list = 0; token = ""
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (quoted) {
          token = token c
          if (c == "\\") { i++; token = token substr(s, i, 1) } else if (c == "\"") quoted = 0
          continue
        }
        if (c == "\"") { quoted = 1; token = token c; continue }
        if (c == "[") list++
        if (c == "]") list--
        if (list == 0 && c == "{") {
          key = token; sub(/^[ \t]*"/, "", key); sub(/".*$/, "", key)
          stack[++depth] = key; token = ""; continue
        }
        if (list == 0 && (c == "," || c == "}")) {
          if (token ~ /[^ \t\n]/) {
            key = token; sub(/^[ \t\n]*"/, "", key); sub(/".*$/, "", key)
            value = token; sub(/^[^:]*:[ \t]*/, "", value)
            path = ""
            for (d = 2; d <= depth; d++) path = path stack[d] "."
            out[++n] = path key "\t" value
          }
          token = ""
          if (c == "}") depth--
          continue
        }
        token = token c
      }
      return n
    }
    NR == FNR { first = first $0; next }
    { second = second $0 }
    END {
      n = flatten(first, h); m = flatten(second, a)
      for (i = 1; i <= (n > m ? n : m); i++) {
        if (h[i] != a[i]) {
          split(h[i], hf, "\t"); split(a[i], af, "\t")
          name = hf[1] != "" ? hf[1] : af[1]
          printf "%s: %s %s, %s %s", name, la, hf[1] == name ? hf[2] : "(none)", lb, af[1] == name ? af[2] : "(none)"
          exit
        }
      }
    }' "$1" "$2"
}

# first_frame A B [LABEL_A LABEL_B]: the first frame whose digest differs in
# two --digest files, or how many frames each side presented.
first_frame() {
  local line
  line=$(cmp "$1" "$2" 2> /dev/null | sed -n 's/.* line \([0-9]*\)$/\1/p' || true)
  if [ -n "$line" ] && [ "$(sed -n "${line}p" "$1")" != "" ] && [ "$(sed -n "${line}p" "$2")" != "" ]; then
    echo "frame $(sed -n "${line}p" "$1" | cut -d' ' -f1) differs"
  else
    echo "${3:-host} presented $(wc -l < "$1") frames, ${4:-ARM} $(wc -l < "$2")"
  fi
}
