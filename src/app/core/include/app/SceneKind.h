// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The game's scenes, as the flow from one to the next names them.
#pragma once

enum class SceneKind { Logo, Title, Main, GameOver };

// The scene's own name, as the trace and the node dump give it ("TitleScene").
constexpr const char* sceneName(SceneKind kind) {
    switch (kind) {
        case SceneKind::Logo: return "LogoScene";
        case SceneKind::Title: return "TitleScene";
        case SceneKind::Main: return "MainScene";
        case SceneKind::GameOver: return "GameOverScene";
    }
    return "";
}
