#!/bin/bash
# make bench: Norvane's whole-process cost per door open against the floor of
# just copying the file. Prints the table and rewrites the figures at the end
# of bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
b=$root/build-bench
rounds=${ROUNDS:-2000}
warmup=${WARMUP:-50}
jobs=${JOBS:-4}

cmake -S . -B "$b" -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=OFF >/dev/null
cmake --build "$b" -j "$jobs" -- --no-print-directory >/dev/null
cc -O2 -static -o "$b/floor" bench/floor.c
cc -O2 -static -o "$b/floor-io" bench/floor-io.c
cc -O2 -static -o "$b/timer" bench/timer.c
# The Debian build as debian/rules makes it (glibc shared, GCC's C++ runtime
# linked in, Debian's flags with every hardening option, stripped as dh_strip
# does), and the two floors built with the same flags, linked the same way.
d=$root/build-bench-debian
(
	eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
	cmake -S . -B "$d" -DCMAKE_BUILD_TYPE=None -DNORVANE_STATIC=OFF -DNORVANE_STATIC_CXXRT=ON \
		-DNORVANE_TESTS=OFF >/dev/null
	cmake --build "$d" -j "$jobs" -- --no-print-directory >/dev/null
	strip --remove-section=.comment --remove-section=.note "$d/norvane"
	for f in floor floor-io; do
		cc $CFLAGS $CPPFLAGS $LDFLAGS -Wno-unused-result -o "$d/$f" bench/$f.c
	done
)
command -v valgrind >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq valgrind; }

work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One node directory per case, each holding the example caller.
mknode() {
	mkdir -p "$work/$1/OUT"
	cp examples/node1/DOOR.SYS examples/node1/USERINFO.DAT examples/node1/NORVANE.CFG "$work/$1/"
}
mknode n5
mknode n4
mknode n0
mknode nr
# The refusal and the failure get nodes of their own: a refusal deletes the
# drop file, and format 5 would then pay for creating it anew every round.
mknode ns
mknode nf
mknode nd
# Door 7: 1000 callers barred, none of them a prefix of JOHN DOE; 1000 admitted,
# JOHN DOE the last of them.
for i in $(seq 1 1000); do printf 'BARRED CALLER %04d\r\n' "$i"; done >"$work/n0/LOCKDOOR.7"
{ for i in $(seq 1 999); do printf 'GUEST CALLER %04d\r\n' "$i"; done; printf 'JOHN DOE\r\n'; } >"$work/n0/OPENDOOR.7"
# A door open to the sysop alone: JOHN DOE is turned away.
printf 'PAT SYSOP\r\n' >"$work/nr/OPENDOOR.7"

nv=$b/norvane
# name, node, exit code, command line, note
cases=(
	"format 5|n5|5|$nv 5 OUT/|no options"
	"format 4|n4|4|$nv 4 OUT/ ASWAP TLIMIT 30|ASWAP TLIMIT 30"
	"format 0|n0|0|$nv 0 OUT/ ASWAP TLIMIT 30 SLIMIT 10 RESTRICT 50 CONFS 1 2 3 NODES 1 2 LOCK OPEN|every option, 1000-line LOCK and OPEN lists"
	"refusal|ns|50|$nv 5 OUT/ SLIMIT 9000|SLIMIT 9000, caller below the level"
	"failure|nf|255|$nv 10 OUT/|format 10, which does not exist"
	"list refusal|nr|100|$nv 5 OUT/ OPEN|OPEN, caller not on the list; no target"
	"C floor|n5|0|$b/floor|reads 3 files, writes 52 lines"
	"C floor, same I/O|n5|0|$b/floor-io|the system calls of format 5"
	"cp floor|n5|0|$(command -v cp) DOOR.SYS OUT/DOOR.SYS|cp DOOR.SYS OUT/DOOR.SYS"
	"Debian build, format 5|nd|5|$d/norvane 5 OUT/|glibc shared, hardening flags"
	"dynamic C floor|nd|0|$d/floor|the C floor with the same flags, glibc shared"
	"dynamic C floor, same I/O|nd|0|$d/floor-io|the same-I/O floor with the same flags, glibc shared"
)

# A fixed small environment, like a batch file's, so runs repeat.
envrun() { (cd "$work/$1" && shift && env -i PATH=/usr/bin:/bin "$@"); }

caselist=$work/caselist
: >"$caselist"
declare -A note cmdline skipped
names=()
for c in "${cases[@]}"; do
	IFS='|' read -r name dir code cmd what <<<"$c"
	set +e
	envrun "$dir" $cmd >/dev/null 2>&1
	got=$?
	set -e
	if [ "$got" != "$code" ]; then
		# A case that does not end as it should is listed, not timed.
		skipped[$name]="exit code $got, not $code"
		continue
	fi
	names+=("$name")
	note[$name]=$what
	cmdline[$name]="$dir|$cmd"
	printf '%s\t%s\t%s\t%s\n' "$name" "$work/$dir" "$code" "$cmd" >>"$caselist"
done

echo "timing: $rounds interleaved rounds after $warmup warm-up rounds..." >&2
declare -A med p10 p90 rss ins
while IFS=$'\t' read -r name m lo hi r; do
	med[$name]=$m p10[$name]=$lo p90[$name]=$hi rss[$name]=$r
done < <(env -i PATH=/usr/bin:/bin "$b/timer" "$rounds" "$warmup" "$caselist")

echo "counting instructions under callgrind..." >&2
for name in "${names[@]}"; do
	IFS='|' read -r dir cmd <<<"${cmdline[$name]}"
	envrun "$dir" valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/vg" $cmd >/dev/null 2>&1 || true
	ins[$name]=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/vg")
done

floor=${med[C floor]}
cpf=${med[cp floor]}
table=$work/table
{
	echo "| case | median µs | p10-p90 µs | / C floor | / cp | instructions | peak RSS KiB |"
	echo "|---|---:|---:|---:|---:|---:|---:|"
	for name in "${names[@]}"; do
		awk -v n="$name (${note[$name]})" -v m="${med[$name]}" -v lo="${p10[$name]}" -v hi="${p90[$name]}" \
			-v f="$floor" -v c="$cpf" -v i="${ins[$name]}" -v r="${rss[$name]}" 'BEGIN {
			printf "| %s | %.0f | %.0f-%.0f | %.2f | %.2f | %s | %s |\n", n, m, lo, hi, m / f, m / c, group(i), r < 0 ? "n/a" : r }
		function group(x, s) { s = ""; while (length(x) > 3) { s = "," substr(x, length(x) - 2) s; x = substr(x, 1, length(x) - 3) } return x s }'
	done
	for name in "${!skipped[@]}"; do
		echo "| $name | not measured: ${skipped[$name]} | | | | | |"
	done
} >"$table"

# The targets, checked against this run's figures.
verdict() { awk -v v="$2" -v lim="$3" -v what="$1" 'BEGIN { printf "- %s: %s (target at most %s: %s)\n", what, v, lim, (v + 0 <= lim + 0 ? "met" : "MISSED") }'; }
checks=$work/checks
{
	if [ -n "${med[format 5]:-}" ]; then
		verdict "format 5 wall time / C floor" "$(awk -v a="${med[format 5]}" -v f="$floor" 'BEGIN{printf "%.2f", a/f}')" 1.5
		verdict "format 5 instructions" "${ins[format 5]}" 140000
		# A door guard turns callers away routinely: that path costs no more than a good one.
		for end in refusal failure; do
			[ -n "${ins[$end]:-}" ] && verdict "$end instructions / format 5" \
				"$(awk -v a="${ins[$end]}" -v f="${ins[format 5]}" 'BEGIN{printf "%.2f", a/f}')" 1.5
		done
	fi
	# The distribution's build against a floor linked as it is.
	for fl in "dynamic C floor, same I/O" "dynamic C floor"; do
		if [ -n "${med[Debian build, format 5]:-}" ] && [ -n "${med[$fl]:-}" ]; then
			verdict "Debian build wall time / $fl" \
				"$(awk -v a="${med[Debian build, format 5]}" -v f="${med[$fl]}" 'BEGIN{printf "%.2f", a/f}')" 1.3
			verdict "Debian build instructions / $fl" \
				"$(awk -v a="${ins[Debian build, format 5]}" -v f="${ins[$fl]}" 'BEGIN{printf "%.2f", a/f}')" 1.3
		fi
	done
	if [ -n "${med[format 0]:-}" ]; then
		verdict "lists case wall time / C floor" "$(awk -v a="${med[format 0]}" -v f="$floor" 'BEGIN{printf "%.2f", a/f}')" 2
	fi
	top=0
	for name in "${names[@]}"; do
		case $name in
		*floor | *"floor, same I/O") ;;
		*) [ "${rss[$name]}" -lt 0 ] && top=none
		   [ "$top" != none ] && [ "${rss[$name]}" -gt "$top" ] && top=${rss[$name]} ;;
		esac
	done
	if [ "$top" = none ]; then
		echo "- peak RSS: not measured, ptrace is not allowed here"
	else
		verdict "largest peak RSS of a Norvane case, KiB" "$top" 2047
	fi
} >"$checks"

cpu=$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1)
machine="$(uname -srm), $cpu, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
{
	echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $machine."
	echo "Norvane $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src CMakeLists.txt || echo ' with local changes'), $(c++ --version | head -1), $(stat -c %s "$nv") bytes."
	echo "$rounds rounds, each command once per round in rotating order; PATH=/usr/bin:/bin the whole environment."
	echo "Peak RSS: VmHWM of one run of each command, read at its exit."
	echo
	cat "$table"
	echo
	cat "$checks"
} >"$work/figures"

cat "$work/figures"
readme=bench/README.md
sed -i '/^<!-- figures -->$/q' "$readme"
echo >>"$readme"
cat "$work/figures" >>"$readme"
