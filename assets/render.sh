#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Renders every image, sound and menu layout of the game from the sources beside this script
# into res/ (play, share strip, splash, sounds) and res/UI/ (menus, dialogs, layouts), the desktop
# icons into desktop/icons/, the Android launcher icons into android/app/src/main/res/, the web app's
# icons into web/icons/, and the demo promotion catalogue's cards into tools/promo-catalogue/.
# Deterministic: the same sources and tool versions give byte-identical files.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
res="$(cd "$here/.." && pwd)/res"
ui="$res/UI"
catalogue="$(cd "$here/.." && pwd)/tools/promo-catalogue"
mkdir -p "$res" "$ui" "$catalogue"

"$here/../scripts/install-deps.sh" art

# svg SRC OUT [W H]: one image at the size the source declares, or stretched to W x H.
svg() {
  if [ $# -eq 4 ]; then rsvg-convert -w "$3" -h "$4" -o "$2" "$here/$1"
  else rsvg-convert -o "$2" "$here/$1"; fi
}
# button SRC DIR NORMAL PRESSED: both states from one source; pressed.css sinks and darkens the face.
button() {
  rsvg-convert -o "$2/$3" "$here/$1"
  rsvg-convert -s "$here/pressed.css" -o "$2/$4" "$here/$1"
}

# --- play
svg play/bbb.svg            "$res/bbb.png"
svg play/spike_floor.svg    "$res/triangle01.png" 240 640
svg play/spike_ceiling.svg  "$res/triangle02.png" 240 640
svg play/spike_floor.svg    "$res/triangle11.png" 240 540
svg play/spike_ceiling.svg  "$res/triangle12.png" 240 540
svg play/Sp_NqZhangAi02.svg "$res/Sp_NqZhangAi02.png"

# --- share strip, icon, splash
svg share/Icon-100.svg       "$res/Icon-100.png"
svg share/Sp_WxBeiJing02.svg "$res/Sp_WxBeiJing02.png"
svg share/Sp_WxBeiJing01.svg "$res/Sp_WxBeiJing01.png"
svg share/Default-568h.svg   "$res/Default-568h.png"

# --- menus
for n in Sp_NqBiaoTi01 Sp_NqBeiJing03 Sp_NqBeiJing02 Sp_NqBeiJing01; do
  svg "menu/$n.svg" "$ui/$n.png"
done
for n in Bt_NqKaiShi Bt_NqPingFen Bt_NqShengYin_ON Bt_NqShengYin_OFF Bt_NqPaiMing Bt_NqGenDuo Bt_NqFenXiang; do
  button "buttons/$n.svg" "$ui" "${n}01.png" "${n}02.png"
done
svg dialog/pinfenBg.svg   "$ui/pinfenBg.png"
svg dialog/pinfenBgCN.svg "$ui/pinfenBgCN.png"
svg dialog/scoreBoardBg.svg "$ui/scoreBoardBg.png"
for n in button_yes button_yesCN button_no button_noCN; do
  button "dialog/$n.svg" "$ui" "$n.png" "${n}_P.png"
done
for n in marlo rubin velta penda dacor; do
  svg "icons/Icon_${n}114.svg" "$ui/Icon_${n}114.png"
done
# promotion overlay buttons: one look in every state
svg buttons/buttonYes.svg "$res/buttonYes.png"
svg buttons/buttonNo.svg  "$res/buttonNo.png"

# --- desktop icons: the game icon at every hicolor size, and the source itself as the scalable one
icons="$(cd "$here/.." && pwd)/desktop/icons/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$icons/${size}x${size}/apps"
  svg share/Icon-100.svg "$icons/${size}x${size}/apps/com.borin.Borin.png" "$size" "$size"
done
mkdir -p "$icons/scalable/apps"
cp "$here/share/Icon-100.svg" "$icons/scalable/apps/com.borin.Borin.svg"

# --- Android launcher icons: the legacy icon at each density, and the adaptive icon's front layer
# (108 dp) for Android 8 and later, whose back layer is the colour in res/values/colors.xml
android_res="$(cd "$here/.." && pwd)/android/app/src/main/res"
for density in mdpi:1 hdpi:1.5 xhdpi:2 xxhdpi:3 xxxhdpi:4; do
  name=${density%%:*} scale=${density#*:}
  mkdir -p "$android_res/mipmap-$name"
  svg share/Icon-100.svg "$android_res/mipmap-$name/ic_launcher.png" \
    "$(awk "BEGIN { print 48 * $scale }")" "$(awk "BEGIN { print 48 * $scale }")"
  svg android/ic_launcher_foreground.svg "$android_res/mipmap-$name/ic_launcher_foreground.png" \
    "$(awk "BEGIN { print 108 * $scale }")" "$(awk "BEGIN { print 108 * $scale }")"
done

# --- web app icons: the plain icon at 192 px, and maskable ones at 192 and 512 px: the adaptive
# icon's front layer on the play background, full bleed, its drawing inside the middle 61 %, well in
# the 80 % circle a browser may keep
web_icons="$(cd "$here/.." && pwd)/web/icons"
mkdir -p "$web_icons"
svg share/Icon-100.svg "$web_icons/borin-192.png" 192 192
for size in 192 512; do
  rsvg-convert -b '#D3D2E8' -w "$size" -h "$size" -o "$web_icons/borin-maskable-$size.png" \
    "$here/android/ic_launcher_foreground.svg"
done

# --- demo promotion catalogue: each card in English and, through cn.css, in Chinese
for n in borin penda marlo; do
  rsvg-convert -o "$catalogue/$n.png" "$here/promo/promo_$n.svg"
  rsvg-convert -s "$here/promo/cn.css" -o "$catalogue/${n}_cn.png" "$here/promo/promo_$n.svg"
done

# --- layouts: hand-written JSON, checked for syntax on the way
for n in mainLy1 mainLy2 mainLy3; do
  if command -v python3 >/dev/null; then python3 -m json.tool "$here/layouts/$n.json" >/dev/null; fi
  cp "$here/layouts/$n.json" "$ui/$n.json"
done

# --- every picture above, recompressed without loss: the same pixels in the same colour type and
# depth (what the game decodes does not change), in fewer bytes for the page, the packages and the
# promotion service to carry.
find "$res" "$icons" "$android_res" "$catalogue" "$web_icons" -name '*.png' -print0 |
  xargs -0 -n 4 -P "$(nproc)" optipng -quiet -o7 -nc -nb -np -strip all

# --- sounds. -R seeds sox's generators, -D drops dither noise: both keep the output repeatable.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
sx() { sox -R -D "$@"; }
# mp3 SRC OUT: a little trailing silence first, so decoders that drop the last frame lose nothing.
mp3() {
  sx "$1" "$tmp/padded.wav" pad 0 0.06
  lame --quiet --noreplaygain -m m -b 96 "$tmp/padded.wav" "$2"
}

# score: a quick rising two-note chime (B5 then E6) with a soft octave on top
sx -n -r 44100 -c 2 "$tmp/s1.wav" synth 0.07 sine 987.77 sine 1975.5 remix 1v0.8,2v0.15 fade h 0.003 0.07 0.04
sx -n -r 44100 -c 2 "$tmp/s2.wav" synth 0.20 sine 1318.5 sine 2637.0 remix 1v0.8,2v0.15 fade h 0.003 0.20 0.17
sx "$tmp/s1.wav" "$tmp/s2.wav" -r 44100 -b 16 "$tmp/defen.wav" gain -n -4
mp3 "$tmp/defen.wav" "$res/defen.mp3"

# game over: a low thud under a falling buzz
sx -n -r 44100 -c 1 "$tmp/g1.wav" synth 0.35 sine 110:38 fade h 0.002 0.35 0.30
sx -n -r 44100 -c 1 "$tmp/g2.wav" synth 0.12 brownnoise vol 0.5 lowpass 900 fade h 0.001 0.12 0.11
sx -n -r 44100 -c 1 "$tmp/g3.wav" synth 0.75 square 520:90 vol 0.35 lowpass 1800 fade h 0.01 0.75 0.5
sx -m "$tmp/g1.wav" "$tmp/g2.wav" "$tmp/g3.wav" -b 16 "$tmp/gameover.wav" gain -n -3
mp3 "$tmp/gameover.wav" "$res/gameover.mp3"

# button: a bright short pop
sx -n -r 44100 -c 1 -b 16 "$tmp/anniu.wav" synth 0.05 sine 1500:700 fade h 0.001 0.05 0.045 gain -n -5
mp3 "$tmp/anniu.wav" "$res/anniu.mp3"

# soft button (the prompt's no): lower, rounder and quieter
sx -n -r 44100 -c 1 -b 16 "$res/Button.wav" synth 0.07 sine 620:360 lowpass 2000 fade h 0.002 0.07 0.06 gain -n -10

echo "render.sh: rendered into $res"
