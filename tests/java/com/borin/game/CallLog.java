// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** What the bridge test's host classes were asked, and how they answer. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    private static final Set<String> installed = new HashSet<>();
    private static String failIn = "";

    private CallLog() {}

    /** Records a call as "Class.method(args)"; throws if the test asked this method to fail. */
    static void add(String hostClass, String method, String args) {
        calls.add(hostClass + "." + method + "(" + args + ")");
        if (method.equals(failIn)) throw new IllegalStateException("told to fail in " + method);
    }

    static boolean isInstalled(String game) {
        return installed.contains(game);
    }

    /** The calls since the last take, one a line. */
    public static String take() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static void install(String game) {
        installed.add(game);
    }

    public static void failIn(String method) {
        failIn = method;
    }
}
