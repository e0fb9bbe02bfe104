package android.content.pm;

/** Stand-in for the Android API. */
public class PackageInfo {}
