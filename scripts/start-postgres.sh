#!/bin/bash
# Starts a PostgreSQL cluster for the ledger tests in a temporary folder on a free port and prints
# the lines that tell the tests where it is; run it as
#   eval "$(bash scripts/start-postgres.sh)"
# The tests' role logs in over TCP with a password that only the password file in the folder
# holds (PGPASSFILE), as a shop's PC would. "$TOBARO_TEST_PGCTL stop|start" stops and starts the
# server again; "$TOBARO_TEST_PGCTL stop" and removing the folder end it. scripts/setup.sh
# installs postgresql. initdb refuses root: as root the cluster runs as the user postgres.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
dir=$(mktemp -d /tmp/tobaro-postgres.XXXXXX)
chmod 755 "$dir"
as=()
if [[ $(id -u) -eq 0 ]]; then
  mkdir "$dir/socket"
  chown postgres: "$dir" "$dir/socket"
  as=(runuser -u postgres --)
fi

port=""
for p in $(seq 25432 25532); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[[ -n $port ]] || { echo "no free port for the test server" >&2; exit 1; }

password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
"${as[@]}" "$bin/initdb" -D "$dir/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
  -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
cat >"$dir/ctl" <<EOF
#!/bin/bash
# stop | start: the tests' server
# A server started from a test keeps none of the test's open files (a lock it holds, for one).
for fd in /proc/\$\$/fd/*; do n=\${fd##*/}; ((n > 2)) && eval "exec \$n>&-"; done
${as[*]} $bin/pg_ctl -D $dir/data -l $dir/socket/server.log -w -m fast \\
  -o "-p $port -k $dir/socket -c listen_addresses=127.0.0.1 -c fsync=off" "\$1" >/dev/null
EOF
chmod 755 "$dir/ctl"
"$dir/ctl" start
"${as[@]}" "$bin/psql" -q -h "$dir/socket" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 >/dev/null <<EOF
CREATE ROLE tobaro LOGIN PASSWORD '$password';
CREATE DATABASE tobaro_test OWNER tobaro;
EOF
(umask 077; echo "127.0.0.1:$port:*:tobaro:$password" >"$dir/pgpass")

echo "export TOBARO_TEST_PGHOST=127.0.0.1 TOBARO_TEST_PGPORT=$port TOBARO_TEST_PGDATABASE=tobaro_test"
echo "export TOBARO_TEST_PGUSER=tobaro PGPASSFILE=$dir/pgpass TOBARO_TEST_PGCTL=$dir/ctl TOBARO_TEST_PGDIR=$dir"
