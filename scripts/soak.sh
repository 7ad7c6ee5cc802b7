#!/usr/bin/env bash
# Headless autoplay soak: plays ROUNDS rounds in a row (arenas 1, 2, 3 in turn, seeds SEED, SEED+1,
# ...) and sums the rounds up. Fails when a round reports a position that is not a number or the
# game does not exit cleanly.
#
#   scripts/soak.sh [ROUNDS=50] [SEED=1] [build dir=build/ci]
#
# LEVEL=N and/or DIFFICULTY=X play every round from a save at that level and difficulty factor
# with the tutorial done (opponents at their real strength); IDLE=1 leaves the player's fighter
# standing still instead of playing it by the autoplay tree. Both series print the rounds the
# player's fighter was knocked out in within 20 s and when he was knocked out (earliest, median,
# latest). The balance table is both series at LEVEL:DIFFICULTY 1:1 6:1.3 11:1.6 16:2 21:2.3
# 31:2.3 41:2.3, 120 rounds from seed 3000 (and 30 from seed 1000, the older table):
#   for p in 1:1 6:1.3 11:1.6 16:2 21:2.3 31:2.3 41:2.3; do for idle in 0 1; do
#     IDLE=$idle LEVEL=${p%:*} DIFFICULTY=${p#*:} scripts/soak.sh 120 3000; done; done
# A round depends on the rounds before it in its series: to see a round again, play the series
# again from its first seed.
set -uo pipefail
rounds=${1:-50}
seed=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${3:-$root/build/ci}
data=$(mktemp -d)
lines=$(mktemp)
trap 'rm -rf "$data" "$lines"' EXIT

if [[ -n "${LEVEL:-}${DIFFICULTY:-}" ]]; then
    echo "{\"guideIsOk\":true,\"level\":${LEVEL:-1},\"difficulty\":${DIFFICULTY:-1}}" >"$data/UserData.dat"
fi
autoplay=--autoplay
[[ "${IDLE:-0}" == 1 ]] && autoplay=

start=$(date +%s.%N)
SDL_AUDIODRIVER=dummy "$build/app/knockabout" --headless $autoplay --rounds "$rounds" --seed "$seed" --fight 1 \
    --assets "$root/assets" --data-dir "$data" --log-level off >"$lines"
status=$?
wall=$(echo "$(date +%s.%N) - $start" | bc)

python3 - "$lines" "$rounds" "$wall" "$status" <<'PY'
import json, sys
path, wanted, wall, status = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
rounds = [json.loads(line) for line in open(path) if line.strip()]
n = len(rounds)
timeouts = sum(r["timeout"] for r in rounds)
won = sum(r["won"] and not r["timeout"] for r in rounds)
given_up = sum(r["given_up"] for r in rounds)
stuck = sum(r["stuck_kills"] for r in rounds)
not_finite = sum(not r["finite"] for r in rounds)
knockouts = sum(f["knockouts"] for r in rounds for f in r["placing"])
mean = sum(r["duration"] for r in rounds) / n if n else 0
print(f"rounds {n}/{wanted}  exit status {status}  wall {wall:.1f} s")
won_all = sum(r["won"] for r in rounds)
early = [r["seed"] for r in rounds if r["given_up"] and r["duration"] < 20]
seeds = f" (seeds {', '.join(map(str, early))})" if early else ""
print(f"player won {won_all}/{n} ({100 * won_all / n if n else 0:.0f}%), knocked out in the first 20 s {len(early)}{seeds}")
outs = sorted(r["duration"] for r in rounds if r["given_up"])
if outs:
    print(f"player's fighter knocked out after {outs[0]:.1f} s at the earliest, {outs[len(outs) // 2]:.1f} s median, {outs[-1]:.1f} s at the latest")
print(f"decided by knock-outs {n - timeouts} (player's fighter last standing {won}, knocked out {given_up}), time-outs {timeouts}")
print(f"knock-outs {knockouts}, stuck kills {stuck}, rounds with a non-number position {not_finite}")
print(f"rounds with a boss {sum(r.get('boss', False) for r in rounds)}")
print(f"mean round {mean:.1f} s of fighting")
for arena in sorted({r["arena"] for r in rounds}):
    rs = [r for r in rounds if r["arena"] == arena]
    print(f"  arena {arena}: {len(rs)} rounds, {sum(not r['timeout'] for r in rs)} by knock-outs, mean {sum(r['duration'] for r in rs) / len(rs):.1f} s")
sys.exit(0 if n == wanted and status == 0 and not not_finite else 1)
PY
