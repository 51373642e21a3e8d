#!/usr/bin/env bash
# Changes one number or rule of the game at a time and checks that the unit tests of the room that
# holds it notice. Each change below is applied to a scratch copy of the tree, only that room's
# test program is rebuilt and run, and the file is put back before the next change. A change whose
# tests all still pass "survives": either a test is missing, or the change is one no input can
# tell apart (say so beside it in the list).
#
#   scripts/mutants.sh [REGEX]     runs the changes whose line matches REGEX (all by default)
#
# Not part of ./test.sh: it builds once per change. MUTANTS_DIR picks the scratch folder
# (default /tmp/tessaly-mutants-UID), MUTANTS_JOBS the build's parallel jobs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
tree="$PWD"
filter="${1:-.}"
scratch="${MUTANTS_DIR:-/tmp/tessaly-mutants-$(id -u)}"
jobs="${MUTANTS_JOBS:-3}"

# file | text as it stands (found exactly once in the file) ==> text with one token changed
# The text around the token only makes it unique; each line is one change.
read -r -d '' mutants <<'EOF' || true
game/field/result_screen.cpp | const int64_t steps = seconds / 30; ==> const int64_t steps = seconds / 31;
game/field/result_screen.cpp | clamp<int64_t>((5 - steps) * 10, 0, 50) ==> clamp<int64_t>((6 - steps) * 10, 0, 50)
game/field/result_screen.cpp | clamp<int64_t>((5 - steps) * 10, 0, 50) ==> clamp<int64_t>((5 - steps) * 10, 0, 60)
game/field/result_screen.cpp | ComboScore = std::min(combo / 5, 40); ==> ComboScore = std::min(combo / 6, 40);
game/field/result_screen.cpp | BestChain = std::min(BestChain, 10); ==> BestChain = std::min(BestChain, 11);
game/field/result_screen.cpp | if (total > 90) ==> if (total >= 90)
game/field/result_screen.cpp | RewardCount = CurrentStage * 2 + 1; ==> RewardCount = CurrentStage * 2 + 2;
game/field/result_screen.cpp | if (total > 60) ==> if (total >= 60)
game/field/result_screen.cpp | if (total > 30) ==> if (total >= 30)
game/field/result_screen.cpp | kLesserOnD = { kLesser, kPotion, ==> kLesserOnD = { kPotion, kPotion,
game/field/result_screen.cpp | kUsual, kLesserOnD, kUsual, kUsual, kLesserOnD, ==> kUsual, kLesserOnD, kUsual, kUsual, kUsual,
game/field/hit_resolution.cpp | std::trunc(double(dealt[p]) ==> std::round(double(dealt[p])
game/field/hit_resolution.cpp | (100.0 - double(0.8f) * defence) ==> (100.0 - double(0.75f) * defence)
game/field/hit_resolution.cpp | / 100.0 - 2.0 * defence; ==> / 100.0 - 3.0 * defence;
game/field/hit_resolution.cpp | k = src->GetDex() / 3 + 14; ==> k = src->GetDex() / 3 + 15;
game/field/hit_resolution.cpp | : 1000 - Random(400); ==> : 1000 - Random(500);
game/field/hit_resolution.cpp | damage = std::max(min, max) * 1.5; ==> damage = std::max(min, max) * 2.0;
game/field/hit_resolution.cpp | defence *= 0.5; ==> defence *= 0.6;
game/field/hit_resolution.cpp | damage = (power + 15.0) * power * damage / 15.0; ==> damage = (power + 16.0) * power * damage / 15.0;
game/field/hit_resolution.cpp | damage = (power + 15.0) * power * damage / 60.0; ==> damage = (power + 15.0) * power * damage / 50.0;
game/field/hit_resolution.cpp | double(src->GetDex() + src->GetStr()) / 5.0); ==> double(src->GetDex() + src->GetStr()) / 4.0);
game/field/hit_resolution.cpp | kHpGrowth = { 90, 50, 80, 75, 70, 55, 65 }; ==> kHpGrowth = { 90, 50, 80, 70, 70, 55, 65 };
game/field/hit_resolution.cpp | kSpGrowth = { 30, 65, 35, 55, 40, 65, 30 }; ==> kSpGrowth = { 30, 65, 35, 55, 40, 60, 30 };
game/field/hit_resolution.cpp | s->maxSp += (s->int_ / 3 + level / 3) ==> s->maxSp += (s->int_ / 4 + level / 3)
game/field/hit_resolution.cpp | s->statusPoints += 2 * (level / 5) + 2; ==> s->statusPoints += 2 * (level / 4) + 2;
game/field/hit_resolution.cpp | p->GetMaxHp() / 100 + 2 * p->GetVit(); ==> p->GetMaxHp() / 100 + 3 * p->GetVit();
game/field/hit_resolution.cpp | std::max(1, 440 - 2 * p->GetInt()); ==> std::max(1, 400 - 2 * p->GetInt());
game/field/hit_resolution.cpp | i10 * i10 / 10); ==> i10 * i10 / 9);
game/field/hit_resolution.cpp | r == hpPeriod / 3 || ==> r == hpPeriod / 4 ||
game/field/hit_resolution.cpp | + 3 + mulNum - mulDen + (critical != 0 ? 2 : 0)) ==> + 3 + mulNum - mulDen + (critical != 0 ? 3 : 0))
game/field/hit_resolution.cpp | const int32_t str = t->GetStr() / 4; ==> const int32_t str = t->GetStr() / 5;
game/field/hit_resolution.cpp | s->comboTimer = 60; ==> s->comboTimer = 50;
game/field/hit_resolution.cpp | a->vheight = -150 / (s->airBounces + 5); ==> a->vheight = -140 / (s->airBounces + 5);
game/field/game_object.cpp | return static_cast<int32_t>((str + 100) * sum / 100.0 + str + q * q); ==> return static_cast<int32_t>((str + 90) * sum / 100.0 + str + q * q);
game/field/game_object.cpp | return intel + (intel + 100) * sum / 100; ==> return intel + (intel + 90) * sum / 100;
game/field/game_object.cpp | return GetLuk(status) / 2 + 1; ==> return GetLuk(status) / 3 + 1;
game/field/drop_roll.cpp | int32_t rolls = c / 10 + 1; ==> int32_t rolls = c / 11 + 1;
game/field/drop_roll.cpp | chance + (c % 10) * chance / 10; ==> chance + (c % 10) * chance / 20;
game/field/drop_roll.cpp | if (Random(1000) > threshold) ==> if (Random(1000) >= threshold)
game/field/drop_roll.cpp | Roll(200, coin); ==> Roll(250, coin);
game/field/drop_roll.cpp | { 32, 0, { Item(80, kHpPotion) ==> { 32, 0, { Item(70, kHpPotion)
game/field/drop_roll.cpp | { 46, 4, { Gear(200, 2, 100) } }, ==> { 46, 4, { Gear(200, 2, 200) } },
game/field/drop_roll.cpp | { 49, 4, { Gear(10, 3) } }, ==> { 49, 4, { Gear(20, 3) } },
game/field/drop_roll.cpp | { 51, 4, { Gear(100, 2), Gear(5, 5) } }, ==> { 51, 4, { Gear(100, 2), Gear(5, 6) } },
game/field/drop_roll.cpp | stage / 3 + 1 < 5 ? stage / 3 + 1 : 5; ==> stage / 3 + 1 < 4 ? stage / 3 + 1 : 4;
game/field/drop_roll.cpp | return (Random(stage + 2) / 2 + 1) * 1000; ==> return (Random(stage + 3) / 2 + 1) * 1000;
game/field/drop_roll.cpp | d.Roll(q * 400, type == 1001 ? 83 : 84); ==> d.Roll(q * 300, type == 1001 ? 83 : 84);
game/field/item_database.cpp | kWeaponBuy { 50, 500, 1500, 3000, ==> kWeaponBuy { 50, 500, 1500, 3500,
game/field/item_database.cpp | { 16, { 17, 38, 65, 88, 106, 65, 88, 150 }, false }, // merchant ==> { 16, { 17, 38, 65, 88, 105, 65, 88, 150 }, false }, // merchant
game/field/item_database.cpp | { 7000, 3500, 25 } ==> { 7000, 3500, 20 }
game/field/item_database.cpp | MakeRecord(ItemKindConsumable, 85, 12, 10, 0); ==> MakeRecord(ItemKindConsumable, 85, 12, 6, 0);
game/field/item_database.cpp | t.accessories[8].spBonus = 100; ==> t.accessories[8].spBonus = 150;
game/field/shop.cpp | if (item.buy > status.money) ==> if (item.buy >= status.money)
game/field/shop.cpp | status.money += item->sell; ==> status.money += item->buy;
game/field/acolyte_machine.cpp | constexpr int32_t kChargeStepCost = 3; ==> constexpr int32_t kChargeStepCost = 4;
game/field/acolyte_machine.cpp | constexpr int32_t kEscapeCost = 9; ==> constexpr int32_t kEscapeCost = 10;
game/field/acolyte_machine.cpp | constexpr int32_t kMaxSkillCharge = 10; ==> constexpr int32_t kMaxSkillCharge = 9;
game/field/acolyte_machine.cpp | p->moveTime % 7 == 6 ==> p->moveTime % 7 == 5
game/field/acolyte_machine.cpp | p->actionTime != (c == 0 ? 8 : 5 * c + 13)) ==> p->actionTime != (c == 0 ? 8 : 5 * c + 12))
game/field/acolyte_machine.cpp | p->stats.AddEXP((c / 5) * (p->stats.level + 1) + c); ==> p->stats.AddEXP((c / 4) * (p->stats.level + 1) + c);
game/field/magician_machine.cpp | { 7, 5, 4 }, ==> { 7, 6, 4 },
game/field/magician_machine.cpp | constexpr int32_t kMaxCharge = 10; ==> constexpr int32_t kMaxCharge = 9;
game/field/magician_machine.cpp | return action == 14 ? 10 : 15; ==> return action == 14 ? 10 : 16;
game/field/novice_machine.cpp | constexpr int32_t kEscapeCost = 20; ==> constexpr int32_t kEscapeCost = 19;
EOF

die() {
    echo "mutants: $*" >&2
    exit 2
}

# The room of a file is the nearest folder above it with a room of its own; its test program is
# named after the room.
room_dir_of() {
    local dir
    dir="$(dirname "$1")"
    while [ "$dir" != "." ] && ! grep -qs '^tessaly_room(' "$tree/$dir/CMakeLists.txt"; do
        dir="$(dirname "$dir")"
    done
    [ "$dir" != "." ] || die "no room holds $1"
    echo "$dir"
}
test_target_of() {
    local name
    name="$(sed -n 's/^tessaly_room(\([A-Za-z0-9_]*\).*/\1/p' "$tree/$1/CMakeLists.txt" | head -1)"
    echo "${name}_tests"
}

# A scratch copy at the same depth below its own folder as the checkout's build, so that the
# compiler cache, keyed on paths relative to the base folder, serves every file not changed.
src="$scratch/src"
build="$src/build/check"
mkdir -p "$src"
# Fresh sources each run (the build folder is kept); tar keeps the times, so unchanged files are
# not rebuilt.
find "$src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
tar -C "$tree" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
# A file changed by an earlier run may have an object newer than its restored source: make every
# file of the list newer than its object, so that it is compiled again.
echo "$mutants" | while IFS='|' read -r file _; do
    file="$(echo "$file" | xargs)"
    [ -z "$file" ] || touch "$src/$file"
done
export CCACHE_BASEDIR="$src" CCACHE_NOHASHDIR=1
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_CHECKED=ON >"$scratch/configure.log" ||
    die "configure failed (see $scratch/configure.log)"

# Builds and runs a room's tests; the exit status says whether they all passed.
run_room() {
    local dir="$1" target="$2" log="$3"
    cmake --build "$build" --target "$target" -j"$jobs" >"$log" 2>&1 || return 3
    # Test programs are put in bin/ but run, as under CTest, from their room's build folder.
    (cd "$build/$dir" && TESSALY_HEADLESS=1 TESSALY_SOURCE_DIR="$src" \
        timeout 600 "$build/bin/$target" --gtest_brief=1 >>"$log" 2>&1) || return 1
}

# Every room touched must pass as it stands, or no result below means anything.
declare -A checked=()
while IFS='|' read -r file _; do
    file="$(echo "$file" | xargs)"
    [ -n "$file" ] || continue
    dir="$(room_dir_of "$file")"
    [ -n "${checked[$dir]:-}" ] && continue
    checked[$dir]=1
    target="$(test_target_of "$dir")"
    echo "baseline: $target"
    run_room "$dir" "$target" "$scratch/baseline.log" || die "$target fails unchanged (see $scratch/baseline.log)"
done < <(echo "$mutants" | grep -E -- "$filter")

total=0
killed=0
survivors=()
while IFS= read -r line; do
    [ -n "$line" ] || continue
    file="$(echo "${line%%|*}" | xargs)"
    rest="${line#*|}"
    before="$(echo "${rest%% ==> *}" | sed 's/^ *//; s/ *$//')"
    after="$(echo "${rest#* ==> }" | sed 's/^ *//; s/ *$//')"
    dir="$(room_dir_of "$file")"
    target="$(test_target_of "$dir")"
    total=$((total + 1))
    label="$file: '$before' -> '$after'"
    cp "$src/$file" "$scratch/original"
    # Literal text, found exactly once: a line that no longer matches the code is an error in the
    # list, not a survivor.
    if ! BEFORE="$before" AFTER="$after" python3 - "$src/$file" <<'PY'; then
import os, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
before, after = os.environ["BEFORE"], os.environ["AFTER"]
if text.count(before) != 1:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(text.replace(before, after))
PY
        die "not found exactly once: $label"
    fi
    status=0
    run_room "$dir" "$target" "$scratch/mutant.log" || status=$?
    cp "$scratch/original" "$src/$file"
    case $status in
    0)
        echo "SURVIVED  $label"
        survivors+=("$label")
        ;;
    3)
        cat "$scratch/mutant.log" >&2
        die "does not build: $label"
        ;;
    *)
        echo "killed    $label"
        killed=$((killed + 1))
        ;;
    esac
done < <(echo "$mutants" | grep -E -- "$filter")

echo "$killed of $total changes killed"
if [ ${#survivors[@]} -gt 0 ]; then
    echo "survivors:"
    printf '  %s\n' "${survivors[@]}"
    exit 1
fi
