package com.velmor.game;

import com.velmor.standin.Json;
import com.velmor.standin.LinuxMetrics;
import com.velmor.standin.StandIn;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.UUID;

/**
 * The platform SDK as a desktop has it: the consent step is finished, permissions are open, the
 * device id comes from the machine id, there is no advertising id, no notch and no package facts
 * to override, and the channel code is 0, unless the settings (StandIn.set) say otherwise.
 * Asynchronous answers go to the engine from the SDK's own thread.
 */
public class PlatManager {
    public PlatManager() {}

    public static void Login() {
        StandIn.enter("Login");
        StandIn.answer("Login", "{\"code\":0}");
    }

    public static void Logout() {
        StandIn.enter("Logout");
    }

    public static void Exit() {
        StandIn.enter("Exit");
    }

    public static void SetRoleInfo(String argc) {
        StandIn.enter("SetRoleInfo", argc);
    }

    public static void Pay(String argc) {
        StandIn.enter("Pay", argc);
    }

    public static void LogPostCatch(String argc) {
        StandIn.enter("LogPostCatch", argc);
    }

    public static void OpenWebUI(String argc) {
        StandIn.enter("OpenWebUI", argc);
    }

    public static void TrackEvent(String eventName, String argc) {
        StandIn.enter("TrackEvent", eventName, argc);
    }

    public static void SetSuperProperties(String argc) {
        StandIn.enter("SetSuperProperties", argc);
    }

    public static void ShowAwardADs() {
        StandIn.enter("ShowAwardADs");
    }

    /** Answers with the text it was given. */
    public static String CustomCallBack(String para) {
        StandIn.enter("CustomCallBack", para);
        return para;
    }

    public static void OpenPersonServer(String argc) {
        StandIn.enter("OpenPersonServer", argc);
    }

    public static void Share(String argc) {
        StandIn.enter("Share", argc);
    }

    public static boolean AuthorizationIsFinish() {
        StandIn.enter("AuthorizationIsFinish");
        return Boolean.parseBoolean(StandIn.get("authorizationFinished", "true"));
    }

    public static boolean CheckPermissionIsOpen() {
        StandIn.enter("CheckPermissionIsOpen");
        return Boolean.parseBoolean(StandIn.get("permissionsOpen", "true"));
    }

    public static boolean CheckPermissionIsOpenOne(String permission) {
        StandIn.enter("CheckPermissionIsOpenOne", permission);
        return Boolean.parseBoolean(StandIn.get("permissionsOpen", "true"));
    }

    public static void SetSheHeState(int sheheType, boolean state) {
        StandIn.enter("SetSheHeState", sheheType, state);
    }

    /** The code arrives as the answer "SetPlatChannelCode". */
    public static void GetPlatChannelCode() {
        StandIn.enter("GetPlatChannelCode");
        int code = Integer.parseInt(StandIn.get("channelCode", "0"));
        StandIn.answer("SetPlatChannelCode", "{\"PlatChannelCode\":" + code + "}");
    }

    /** The package facts the SDK holds; on the desktop none, so the file's values stand. */
    public static String RequestPackageInfo() {
        StandIn.enter("RequestPackageInfo");
        return packageInfo();
    }

    /** The package facts, in the shape of both the result above and the answer "ReceivePackageInfo". */
    public static String packageInfo() {
        StringBuilder json = new StringBuilder("{");
        String[] keys = {"gamePid2", "versionInfo", "VersionInfoUrl2", "ShenHeCDNUrl", "ShenHeCDNUrl2",
                         "UserAgreementUrl", "PrivacyAgreementUrl", "IcpUrl"};
        for (int i = 0; i < keys.length; i++) {
            json.append(i == 0 ? "" : ",").append(Json.quote(keys[i])).append(':')
                .append(Json.quote(StandIn.get(keys[i], "")));
        }
        return json.append('}').toString();
    }

    public static String GetDeviceId() {
        StandIn.enter("GetDeviceId");
        return StandIn.get("deviceId", machineDeviceId());
    }

    public static String GetOaId() {
        StandIn.enter("GetOaId");
        return StandIn.get("oaid", "");
    }

    /** The processor load in percent. */
    public static float GetCPUUsage() throws IOException {
        StandIn.enter("GetCPUUsage");
        return LinuxMetrics.cpuUsagePercent();
    }

    /** The hottest sensor in degrees Celsius. */
    public static float GetDeviceTemperature() throws IOException {
        StandIn.enter("GetDeviceTemperature");
        return LinuxMetrics.temperatureCelsius();
    }

    /** The process's resident memory in megabytes. */
    public static int GetProcessMemoryUsage() throws IOException {
        StandIn.enter("GetProcessMemoryUsage");
        return LinuxMetrics.residentMegabytes();
    }

    /** A name-based id of the machine id, so the raw machine id stays on the machine; "" without one. */
    private static String machineDeviceId() {
        for (String path : new String[] {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            try {
                String id = Files.readString(Path.of(path)).trim();
                if (!id.isEmpty()) {
                    return UUID.nameUUIDFromBytes(("velmor-sdk:" + id).getBytes(StandardCharsets.UTF_8)).toString();
                }
            } catch (IOException unreadable) {
                // Try the next place.
            }
        }
        return "";
    }
}
