package com.velmor.standin;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** Device and process readings from /proc and /sys, as a phone's SDK reports them. */
public final class LinuxMetrics {
    private static long lastTotal;
    private static long lastIdle;

    private LinuxMetrics() {}

    /** The share of processor time not idle since the last call (since boot at first), in percent. */
    public static synchronized float cpuUsagePercent() throws IOException {
        String[] fields = Files.readAllLines(Path.of("/proc/stat")).get(0).trim().split("\\s+");
        long total = 0;
        for (int i = 1; i < fields.length; i++) {
            total += Long.parseLong(fields[i]);
        }
        // idle and iowait
        long idle = Long.parseLong(fields[4]) + (fields.length > 5 ? Long.parseLong(fields[5]) : 0);
        long totalDelta = total - lastTotal;
        long idleDelta = idle - lastIdle;
        lastTotal = total;
        lastIdle = idle;
        return totalDelta <= 0 ? 0f : 100f * (totalDelta - idleDelta) / totalDelta;
    }

    /** The hottest thermal zone in degrees Celsius; 0 where the machine reports none. */
    public static float temperatureCelsius() throws IOException {
        Path zones = Path.of("/sys/class/thermal");
        if (!Files.isDirectory(zones)) {
            return 0f;
        }
        float hottest = 0f;
        try (DirectoryStream<Path> stream = Files.newDirectoryStream(zones, "thermal_zone*")) {
            for (Path zone : stream) {
                try {
                    float celsius = Long.parseLong(Files.readString(zone.resolve("temp")).trim()) / 1000f;
                    hottest = Math.max(hottest, celsius);
                } catch (IOException | NumberFormatException unreadable) {
                    // A zone without a reading (a sensor that is off) does not count.
                }
            }
        }
        return hottest;
    }

    /** The resident set of this process in megabytes. */
    public static int residentMegabytes() throws IOException {
        return (int) (statusKilobytes(ProcessHandle.current().pid(), "VmRSS:") / 1024);
    }

    /** The proportional set size of a process in kilobytes. */
    public static int pssKilobytes(long pid) throws IOException {
        Path rollup = Path.of("/proc", Long.toString(pid), "smaps_rollup");
        if (Files.isReadable(rollup)) {
            return (int) field(Files.readAllLines(rollup), "Pss:");
        }
        return (int) statusKilobytes(pid, "VmRSS:");
    }

    private static long statusKilobytes(long pid, String name) throws IOException {
        return field(Files.readAllLines(Path.of("/proc", Long.toString(pid), "status")), name);
    }

    private static long field(List<String> lines, String name) throws IOException {
        for (String line : lines) {
            if (line.startsWith(name)) {
                return Long.parseLong(line.substring(name.length()).trim().split("\\s+")[0]);
            }
        }
        throw new IOException("no " + name + " reading");
    }
}
