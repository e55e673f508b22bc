# Sourced by the tree database benchmarks: starts serve mode in a throwaway home
# and offers `ipc <command> <json file>`, which prints the answer.
binary=${VERDALIN_BINARY:-build/verdalin}
home=$(mktemp -d)
out=$home/serve.out
HOME=$home XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state TMPDIR=$home "$binary" --serve --port 0 >"$out" 2>/dev/null &
serve_pid=$!
trap 'kill "$serve_pid" 2>/dev/null; wait "$serve_pid" 2>/dev/null; rm -rf "$home"' EXIT
until url=$(grep -m1 -o 'http://[^ ]*' "$out" 2>/dev/null); do sleep 0.01; done
token=${url##*token=}
base=${url%%/?token=*}

ipc() {
  curl -sf -X POST -H "Authorization: Bearer $token" -H 'Content-Type: application/json' --data-binary "@$2" \
    "$base/ipc/$1"
}

# A fresh tree with the table the benchmarks fill; prints its tree id.
fresh_tree() {
  printf '{"path":"%s/bench.verdalin"}' "$home" >"$home/create.json"
  local tree
  tree=$(ipc create_tree "$home/create.json" | tr -d '"')
  printf '{"tree":"%s","statements":[["CREATE TABLE person (id TEXT PRIMARY KEY, given TEXT, surname TEXT, born INTEGER)"]]}' \
    "$tree" >"$home/schema.json"
  ipc execute_batch "$home/schema.json" >/dev/null
  echo "$tree"
}

# Writes an execute_batch body of `rows` INSERTs for the tree: one statement per row,
# or with a fourth argument `compact` one statement with all the rows.
batch_body() {
  python3 - "$1" "$2" "${4:-params}" >"$3" <<'PY'
import json, sys
tree, rows, form = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sql = "INSERT INTO person (id, given, surname, born) VALUES (?, ?, ?, ?)"
values = [["p%06d" % i, "Given %d" % i, "Surname %d" % (i % 977), 1800 + i % 200] for i in range(rows)]
if form == "compact":
    statements = [{"sql": sql, "rows": values}]
else:
    statements = [{"sql": sql, "params": params} for params in values]
json.dump({"tree": tree, "statements": statements}, sys.stdout)
PY
}

now_ns() { date +%s%N; }

# The processor time, user and system, serve mode has used so far, in ms (clock
# ticks of 10 ms): on a busy machine a fairer figure than the time on the clock.
serve_cpu_ms() {
  local fields
  read -ra fields <<<"$(cut -d')' -f2- "/proc/$serve_pid/stat")"
  echo $(( (fields[11] + fields[12]) * 10 ))
}
