// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A phone or tablet held sideways would show the game as a narrow strip: the page asks for it
// upright, in the player's language, over the game, which stands paused while it asks
// (window.borinSideways, read by the game's frame loop). A desktop's wide window is no phone and
// keeps its letterbox.
"use strict";

(function () {
  const finger = window.matchMedia("(pointer: coarse)");
  const sideways = window.matchMedia("(orientation: landscape)");
  // The game's own choice: the page's lang, else the browser's first language.
  const lang = new URLSearchParams(window.location.search).get("lang") ||
    (navigator.languages && navigator.languages[0]) || navigator.language || "";
  const chinese = /^zh/i.test(lang);

  const note = document.createElement("div");
  note.id = "upright";
  note.lang = chinese ? "zh" : "en";
  note.setAttribute("role", "alert");
  note.textContent = chinese ? "请竖握手机继续游戏" : "Turn your phone upright to play";

  function update() {
    window.borinSideways = finger.matches && sideways.matches;
    note.hidden = !window.borinSideways;
  }
  update();
  document.body.appendChild(note);
  finger.addEventListener("change", update);
  sideways.addEventListener("change", update);
})();
