// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.os;

/** Stand-in for the Android API: posts to the device's UI thread, which the test runs. */
public class Handler {
    public Handler(Looper looper) {
        if (looper != Looper.getMainLooper()) throw new IllegalArgumentException("not the main looper");
    }

    public boolean post(Runnable task) {
        standin.Device.post(task);
        return true;
    }
}
