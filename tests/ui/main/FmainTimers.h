#pragma once
// The main window's timers as its description holds them: interval and whether it runs before
// creation arms the start-connect timer.

struct TMainTimer {
    const char* Name;
    int Interval;
    bool On;
};

inline constexpr TMainTimer kMainTimers[] = {
    {"tmCheckLink", 1000, true},     {"tmStartConnect", 2000, false},
    {"tmInLevelDet", 300, false},    {"tmUpload", 300, false},
    {"tmDisconnect", 300, false},    {"tmLinkBroken", 300, false},
    {"tmProcessShow", 100, false},   {"tmPts", 100, false},
    {"tmComScan", 1, false},         {"tmLinkOutData", 1, false},
    {"tmPolling", 1, false},         {"tmEqCurve", 1, false},
    {"tmHpLpCurve", 1, false},       {"tmMouseEqCurve", 1, false},
    {"tmLimitUp", 200, false},       {"tmLimitDown", 200, false},
    {"tmLimitUpBackup", 200, false}, {"tmLimitDownBackup", 200, false},
    {"tmCheckSn", 3000, false},
};
