#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# The Android project's manifest and resources, packed by Debian's aapt against Android 10's framework
# resources (API 29): the manifest is first filled in as Gradle's manifest merger does, from
# app/build.gradle. aapt must accept them, and the package must show the label, the launcher icon
# at every density, portrait only, the permission, the API levels, the sibling games it queries,
# and every string resource the Java code asks for. The assets are gathered as build.gradle's
# copyGameAssets gathers them: the package must carry res/, the game's faces (every file
# fonts/faces.txt names, where the engine's finder reads them) and the licences.
# Usage: android_package_test.sh SOURCE_TREE WORK_DIR
set -euo pipefail
root=${1:?source tree}
work=${2:?work dir}
framework=/usr/share/android-framework-res/framework-res.apk
app="$root/android/app"
gradle="$app/build.gradle"
rm -rf "$work" && mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
# gradle_value NAME: the value after "NAME" on its line in build.gradle, without quotes.
gradle_value() { sed -n "s/^[[:space:]]*$1[[:space:]]\+'\{0,1\}\([^' ]*\)'\{0,1\}[[:space:]]*$/\1/p" "$gradle" | head -n 1; }

application_id=$(gradle_value applicationId)
min_sdk=$(gradle_value minSdk)
target_sdk=$(gradle_value targetSdk)
version_code=$(gradle_value versionCode)
version_name=$(gradle_value versionName)
for v in application_id min_sdk target_sdk version_code version_name; do
  [ -n "${!v}" ] || fail "no $v in $gradle"
done

# The sibling games, "MARLO: 'com.borin.marlo'", become the placeholders packageMarlo and so on.
manifest="$work/AndroidManifest.xml"
cp "$app/src/main/AndroidManifest.xml" "$manifest"
siblings=()
while read -r game package; do
  placeholder="package$(echo "${game:0:1}")$(echo "${game:1}" | tr 'A-Z' 'a-z')"
  sed -i "s|\${$placeholder}|$package|g" "$manifest"
  siblings+=("$package")
done < <(sed -n "s/^[[:space:]]*\([A-Z]\+\):[[:space:]]*'\([^']*\)',\{0,1\}[[:space:]]*$/\1 \2/p" "$gradle")
[ ${#siblings[@]} -eq 5 ] || fail "expected five sibling games in $gradle, found ${#siblings[@]}"
if grep -n '\${' "$manifest"; then fail "placeholders that build.gradle does not fill"; fi
sed -i -e "s|<manifest |<manifest package=\"$application_id\" android:versionCode=\"$version_code\" android:versionName=\"$version_name\" |" \
  -e "0,/<uses-feature/s|<uses-feature|<uses-sdk android:minSdkVersion=\"$min_sdk\" android:targetSdkVersion=\"$target_sdk\" />\n    <uses-feature|" \
  "$manifest"

# The assets: each "from('../../X') { into 'Y' }" of copyGameAssets, a path of the repository.
assets="$work/assets"
mkdir -p "$assets"
copies=0
while read -r from into; do
  mkdir -p "$assets/$into"
  cp -R "$root/$from" "$assets/$into/"
  copies=$((copies + 1))
done < <(sed -n "/copyGameAssets/,/^}/s/^[[:space:]]*from('\.\.\/\.\.\/\([^']*\)') { into '\([^']*\)' }[[:space:]]*$/\1 \2/p" "$gradle")
[ "$copies" -gt 0 ] || fail "no assets copied by copyGameAssets in $gradle"
# A folder copied "into 'fonts'" lands as fonts/fonts here: Gradle copies a folder's contents.
for dir in "$assets"/*/; do
  name=$(basename "$dir")
  if [ -d "$dir/$name" ]; then mv "$dir/$name"/* "$dir" && rmdir "$dir/$name"; fi
done

# aapt refuses an attribute or resource the framework does not have, and prints why.
aapt package -f -M "$manifest" -S "$app/src/main/res" -A "$assets" -I "$framework" -F "$work/app.apk" 2>"$work/aapt.log" \
  || { cat "$work/aapt.log" >&2; fail "aapt package refused the manifest or the resources"; }
if [ -s "$work/aapt.log" ]; then cat "$work/aapt.log" >&2; fail "aapt package warned"; fi

aapt dump badging "$work/app.apk" >"$work/badging.txt"
aapt dump xmltree "$work/app.apk" AndroidManifest.xml >"$work/manifest.txt"
aapt dump resources "$work/app.apk" >"$work/resources.txt"
aapt list "$work/app.apk" >"$work/files.txt"

expect() {  # expect FILE TEXT: FILE holds the line TEXT
  grep -qxF -- "$2" "$work/$1" || { sed 's/^/  /' "$work/$1" >&2; fail "$1 lacks: $2"; }
}
expect badging.txt "package: name='$application_id' versionCode='$version_code' versionName='$version_name' platformBuildVersionName='10.0.0' compileSdkVersion='29' compileSdkVersionCodename='10.0.0'"
expect badging.txt "sdkVersion:'$min_sdk'"
expect badging.txt "targetSdkVersion:'$target_sdk'"
expect badging.txt "uses-permission: name='android.permission.INTERNET'"
expect badging.txt "application: label='Borin' icon='res/mipmap-anydpi-v26/ic_launcher.xml'"
expect badging.txt "launchable-activity: name='$application_id.AppActivity'  label='Borin' icon=''"
expect badging.txt "  uses-implied-feature: name='android.hardware.screen.portrait' reason='one or more activities have specified a portrait orientation'"
# The one permission: nothing else asked for, or implied by the API levels.
[ "$(grep -c '^uses-permission' "$work/badging.txt")" -eq 1 ] || fail "permissions other than INTERNET"
# portrait, 0x1; no other orientation anywhere
grep -q 'A: android:screenOrientation(0x0101001e)=(type 0x10)0x1$' "$work/manifest.txt" || fail "the activity is not portrait"
for package in "${siblings[@]}"; do
  grep -qF "A: android:name(0x01010003)=\"$package\"" "$work/manifest.txt" || fail "no package query for $package"
done

# Android 8 and later draw the adaptive icon; earlier ones the picture of their density.
for density in mdpi hdpi xhdpi xxhdpi xxxhdpi; do
  expect files.txt "res/mipmap-$density-v4/ic_launcher.png"
  expect files.txt "res/mipmap-$density-v4/ic_launcher_foreground.png"
done
# The game's resources, its faces where the finder looks for them, and the licences.
expect files.txt "assets/res/UI/mainLy1.json"
expect files.txt "assets/fonts/faces.txt"
while read -r face; do
  expect files.txt "assets/fonts/$face"
done <"$root/fonts/faces.txt"
expect files.txt "assets/copyright"
# Every R.string the shipped Java reads is a string resource of the package.
for name in $(grep -oh 'R\.string\.[A-Za-z_0-9]\+' "$app"/src/main/java/com/borin/game/*.java | sort -u | sed 's/R\.string\.//'); do
  grep -q " resource 0x[0-9a-f]* $application_id:string/$name:" "$work/resources.txt" \
    || fail "the Java code reads R.string.$name, which the resources lack"
done
echo "aapt: the manifest, resources and assets pack, with label, icon, portrait, queries and fonts"
