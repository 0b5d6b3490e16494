package android.app;

import android.os.Debug;

/** The desktop stand-in of the activity service: the memory facts of processes. */
public class ActivityManager {
    /** One memory record per process id, in the order asked. */
    public Debug.MemoryInfo[] getProcessMemoryInfo(int[] pids) {
        Debug.MemoryInfo[] infos = new Debug.MemoryInfo[pids.length];
        for (int i = 0; i < pids.length; i++) {
            infos[i] = new Debug.MemoryInfo(pids[i]);
        }
        return infos;
    }
}
