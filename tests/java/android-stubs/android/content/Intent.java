// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package android.content;

import java.util.Map;
import java.util.TreeMap;

/** Stand-in for the Android API: keeps what an intent carries, and shows it in toString(). */
public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
    public static final int FLAG_ACTIVITY_NEW_TASK = 0x10000000;

    private final String action;
    private final android.net.Uri data;
    private String type;
    private String packageName;
    private int flags;
    private final Map<String, Object> extras = new TreeMap<>();

    public Intent(String action) { this(action, null); }

    public Intent(String action, android.net.Uri uri) {
        this.action = action;
        this.data = uri;
    }

    public Intent(Intent other) {
        this(other.action, other.data);
        type = other.type;
        packageName = other.packageName;
        flags = other.flags;
        extras.putAll(other.extras);
    }

    public android.net.Uri getData() { return data; }
    public Intent setType(String value) { type = value; return this; }
    public Intent putExtra(String name, String value) { extras.put(name, value); return this; }
    public Intent putExtra(String name, CharSequence value) { extras.put(name, value); return this; }
    public Intent putExtra(String name, Intent value) { extras.put(name, value); return this; }
    public Intent setPackage(String value) { packageName = value; return this; }
    public Intent addFlags(int value) { flags |= value; return this; }

    public static Intent createChooser(Intent target, CharSequence title) {
        return new Intent(ACTION_CHOOSER).putExtra(EXTRA_INTENT, target).putExtra(EXTRA_TITLE, title);
    }

    /** "Intent{act=... dat=... typ=... pkg=... flg=0x... extras{name=value}}", the parts it has. */
    @Override
    public String toString() {
        StringBuilder out = new StringBuilder("Intent{act=").append(action);
        if (data != null) out.append(" dat=").append(data);
        if (type != null) out.append(" typ=").append(type);
        if (packageName != null) out.append(" pkg=").append(packageName);
        if (flags != 0) out.append(" flg=0x").append(Integer.toHexString(flags));
        if (!extras.isEmpty()) out.append(" extras").append(extras);
        return out.append('}').toString();
    }
}
