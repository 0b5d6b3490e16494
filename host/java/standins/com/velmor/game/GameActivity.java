package com.velmor.game;

import android.app.Activity;
import com.velmor.standin.StandIn;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The application's activity that hosts the engine. On the desktop its packaged files are those
 * of a folder: the setting "assetsRoot", else the system property "vyr.assets.root", else the
 * working folder. A path that leaves that folder is not packaged.
 */
public class GameActivity extends Activity {
    /** The free space of the application's storage, in bytes. */
    public long GetFreeDiskSpace() {
        StandIn.enter("GetFreeDiskSpace");
        return new File(StandIn.get("dataDir", ".")).getUsableSpace();
    }

    public boolean CheckAssetExist(String path) {
        StandIn.enter("CheckAssetExist", path);
        Path file = packaged(path);
        return file != null && Files.isRegularFile(file);
    }

    /** The packaged file's bytes, or null when it is not packaged. */
    public byte[] ReadAllBytes(String path) {
        StandIn.enter("ReadAllBytes", path);
        Path file = packaged(path);
        if (file == null || !Files.isRegularFile(file)) {
            return null;
        }
        try {
            return Files.readAllBytes(file);
        } catch (IOException unreadable) {
            return null;
        }
    }

    private static Path packaged(String path) {
        if (path == null) {
            return null;
        }
        Path root = Path.of(StandIn.get("assetsRoot", System.getProperty("vyr.assets.root", ".")))
                        .toAbsolutePath()
                        .normalize();
        Path file = root.resolve(path).normalize();
        return file.startsWith(root) ? file : null;
    }
}
