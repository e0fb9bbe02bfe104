// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
package standin;

import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Queue;
import java.util.Set;

import javax.xml.parsers.DocumentBuilderFactory;

import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * The device behind the Android stand-ins: what the app asked of the system, one event a line,
 * the UI thread's queue, the installed packages and the app's strings. The test drives it.
 */
public final class Device {
    private static final StringBuilder events = new StringBuilder();
    private static final Queue<Runnable> uiThread = new ArrayDeque<>();
    private static final Set<String> installed = new HashSet<>();
    private static final Set<String> schemesNobodyOpens = new HashSet<>();
    private static final Map<String, String> strings = new HashMap<>();

    private Device() {}

    public static void record(String event) {
        if (events.length() > 0) events.append('\n');
        events.append(event);
    }

    /** The events since the last take. */
    public static String take() {
        String text = events.toString();
        events.setLength(0);
        return text;
    }

    /** A fresh device: SDL's activity running or not, nothing installed, every link opens. */
    public static void reset(boolean activityRunning) {
        take();
        uiThread.clear();
        installed.clear();
        schemesNobodyOpens.clear();
        org.libsdl.app.SDL.setContextForTest(activityRunning ? new android.app.Activity() : null);
    }

    public static void install(String packageName) { installed.add(packageName); }
    public static boolean isInstalled(String packageName) { return installed.contains(packageName); }
    public static void nothingOpens(String scheme) { schemesNobodyOpens.add(scheme); }
    public static boolean opens(String scheme) { return !schemesNobodyOpens.contains(scheme); }

    public static void post(Runnable task) { uiThread.add(task); }

    /** Runs what was posted to the UI thread, as its looper would; how many tasks ran. */
    public static int runUiThread() {
        int ran = 0;
        for (Runnable task; (task = uiThread.poll()) != null; ++ran) task.run();
        return ran;
    }

    /** The app's strings, from a values/strings.xml of the app's resources. */
    public static void useStrings(String stringsXml) throws Exception {
        strings.clear();
        NodeList nodes = DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(new java.io.File(stringsXml))
                             .getElementsByTagName("string");
        for (int i = 0; i < nodes.getLength(); ++i) {
            Element string = (Element) nodes.item(i);
            strings.put(string.getAttribute("name"), string.getTextContent());
        }
    }

    public static String string(String name) {
        String text = strings.get(name);
        if (text == null) throw new IllegalStateException("no string resource " + name);
        return text;
    }
}
