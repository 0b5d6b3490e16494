package android.os;

import com.velmor.standin.LinuxMetrics;
import java.io.IOException;

/** The desktop stand-in of the framework's debug facts. */
public final class Debug {
    private Debug() {}

    /** The memory of one process, read from /proc when asked. */
    public static class MemoryInfo {
        private final int pid;

        public MemoryInfo(int pid) {
            this.pid = pid;
        }

        /** The proportional set size in kilobytes; 0 when it cannot be read. */
        public int getTotalPss() {
            try {
                return LinuxMetrics.pssKilobytes(pid);
            } catch (IOException unreadable) {
                return 0;
            }
        }
    }
}
