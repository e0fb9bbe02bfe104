// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

/** The bridge test's stand-in for the Android BridgeJNI host class: records every call. */
public final class BridgeJNI {
    private BridgeJNI() {}

    private static void called(String method, String args) {
        CallLog.add("BridgeJNI", method, args);
    }

    public static void showInterstritial() { called("showInterstritial", ""); }
    public static void rate() { called("rate", ""); }
    public static void gotoMore() { called("gotoMore", ""); }
    public static void sendMsgToTimeLine(int score) { called("sendMsgToTimeLine", Integer.toString(score)); }
    public static void sendMsgToFaceBook(int score) { called("sendMsgToFaceBook", Integer.toString(score)); }
    public static void rateMARLO() { called("rateMARLO", ""); }
    public static void ratePENDA() { called("ratePENDA", ""); }
    public static void rateRUBIN() { called("rateRUBIN", ""); }
    public static void rateVELTA() { called("rateVELTA", ""); }
    public static void rateDACOR() { called("rateDACOR", ""); }
    public static void hideAds() { called("hideAds", ""); }
    public static void showAds() { called("showAds", ""); }
}
