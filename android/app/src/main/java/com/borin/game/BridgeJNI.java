// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package com.borin.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.Handler;
import android.os.Looper;
import android.util.Log;

import org.libsdl.app.SDL;

/**
 * What the game asks of Android: store pages, sharing the score, and adverts. The game calls each
 * static method through JNI on its own thread and does not wait: each hands its work to the UI
 * thread and returns at once, and nothing it does reaches back into the game.
 */
public final class BridgeJNI {
    private static final String TAG = AppActivity.TAG;

    private BridgeJNI() {}

    // Adverts. NO-OP: no advert SDK has been chosen yet. The chosen SDK's interstitial goes in
    // showInterstritial (the game's own spelling), its banner in hideAds and showAds.
    public static void showInterstritial() { Log.i(TAG, "adverts: no advert SDK yet, no interstitial"); }
    public static void hideAds() { Log.i(TAG, "adverts: no advert SDK yet, no banner to hide"); }
    public static void showAds() { Log.i(TAG, "adverts: no advert SDK yet, no banner to show"); }

    /** This game's page in the store, where the player rates it. */
    public static void rate() {
        Context context = SDL.getContext();
        if (context != null) openStorePage(context.getPackageName());
    }

    /** The maker's list of games in the store. */
    public static void gotoMore() {
        String maker = Uri.encode(BuildConfig.MAKER_NAME);
        openStore("market://search?q=pub:" + maker, "https://play.google.com/store/apps/developer?id=" + maker);
    }

    /**
     * Shares the score (Chinese players). WeChat takes no text to its time line from another app
     * without its own SDK, so this is the system's share sheet, where WeChat offers its chats.
     */
    public static void sendMsgToTimeLine(int score) { shareScore(score); }

    /**
     * Shares the score (other languages). The Facebook app drops any text but a link, so the share
     * sheet gets the score with this game's store page: Facebook keeps the link, the rest the lot.
     */
    public static void sendMsgToFaceBook(int score) { shareScore(score); }

    public static void rateMARLO() { openStorePage(BuildConfig.PACKAGE_MARLO); }
    public static void ratePENDA() { openStorePage(BuildConfig.PACKAGE_PENDA); }
    public static void rateRUBIN() { openStorePage(BuildConfig.PACKAGE_RUBIN); }
    public static void rateVELTA() { openStorePage(BuildConfig.PACKAGE_VELTA); }
    public static void rateDACOR() { openStorePage(BuildConfig.PACKAGE_DACOR); }

    private static void openStorePage(String packageName) {
        String id = Uri.encode(packageName);
        openStore("market://details?id=" + id, "https://play.google.com/store/apps/details?id=" + id);
    }

    /** The store app when there is one, else the store's web page in a browser. */
    private static void openStore(final String storeUri, final String webUri) {
        onUiThread(new ContextTask() {
            @Override
            public void run(Context context) {
                if (!start(context, new Intent(Intent.ACTION_VIEW, Uri.parse(storeUri)))) {
                    start(context, new Intent(Intent.ACTION_VIEW, Uri.parse(webUri)));
                }
            }
        });
    }

    /** The system's share sheet with the score and this game's store page, in the player's language. */
    private static void shareScore(final int score) {
        onUiThread(new ContextTask() {
            @Override
            public void run(Context context) {
                String page = "https://play.google.com/store/apps/details?id=" + Uri.encode(context.getPackageName());
                Intent send = new Intent(Intent.ACTION_SEND);
                send.setType("text/plain");
                send.putExtra(Intent.EXTRA_TEXT, context.getString(R.string.share_text, score) + " " + page);
                start(context, Intent.createChooser(send, context.getString(R.string.share_title)));
            }
        });
    }

    /** Starts the intent; false, with a log line, when nothing on the device can take it. */
    private static boolean start(Context context, Intent intent) {
        if (!(context instanceof Activity)) intent.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
        try {
            context.startActivity(intent);
            return true;
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "nothing on the device opens " + intent);
            return false;
        }
    }

    private interface ContextTask {
        void run(Context context);
    }

    private static void onUiThread(final ContextTask task) {
        final Context context = SDL.getContext();
        if (context == null) {
            Log.e(TAG, "no activity to act for the game");
            return;
        }
        new Handler(Looper.getMainLooper()).post(new Runnable() {
            @Override
            public void run() {
                task.run(context);
            }
        });
    }
}
