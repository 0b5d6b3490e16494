package android.os;

/** The desktop stand-in of the framework's process facts. */
public final class Process {
    private Process() {}

    public static int myPid() {
        return (int) ProcessHandle.current().pid();
    }
}
