// The language lookup: each table is a list of lines, a key line followed by its text. The
// lookup returns the line after the first line equal to the key (letter case ignored); a key
// the table lacks yields line 0, which is the key line "SID_DISCONNECT".

#include <strings.h>

#include <string>
#include <vector>

#include "ui/main/Fmain.h"

namespace {

// The texts the link, the discovery dialog and the progress and information windows show. The
// rest of the program's texts join these tables with the windows that use them.
const std::vector<std::string>& EnglishTable() {
    static const std::vector<std::string> t = {
        "SID_DISCONNECT",
        "Disconnect",
        "SID_CONNECT",
        "Connect",
        "SID_START_SCAN",
        "Scaning",
        "SID_DEMO",
        "Demo",
        "SID_CONNECT_IP",
        "Connected IP : ",
        "SID_SCAN_NET",
        "Scan Ethernet",
        "SID_SCAN_USB",
        "Scan USB",
        "SID_SCAN",
        "Scaning",
        "SID_NO_DEVICE",
        "No Device found.",
        "SID_LINK_BROKEN",
        "Link Broken",
        "SID_LINK",
        "Link",
        "SID_UNLINK",
        "UnLink",
        "SID_INFO_TITLE",
        "Information",
        "SID_INFO_CON_FIRST",
        "You Must Connect First !!",
        "SID_INFO_ERROR_UNIT",
        "This is not the RV350 unit !!",
        "SID_INFO_ERROR_VERSION",
        "The unit's version does not match this editor !!",
        "SID_INFO_ERROR_CMD",
        "Command Error !!",
        "SID_EXIT_OK",
        "OK",
        "SID_NUMBER",
        "No.",
        "SID_NAME",
        "Name",
        "SID_RECALL_PRESET",
        "Recall Preset",
        "SID_SAVE_PRESET",
        "Store Preset",
        "SID_CANCEL",
        "Cancel",
        "SID_PROCESS",
        "Process",
        "SID_UPLOAD_PARAMETER",
        "Upload parameters",
        "",
    };
    return t;
}

const std::vector<std::string>& SimplifiedTable() {
    static const std::vector<std::string> t = {
        "SID_DISCONNECT",
        "断开连接",
        "SID_CONNECT",
        "连接机器",
        "SID_START_SCAN",
        "重新搜索",
        "SID_DEMO",
        "演示模式",
        "SID_CONNECT_IP",
        "已连接IP : ",
        "SID_SCAN_NET",
        "搜索网口",
        "SID_SCAN_USB",
        "搜索USB",
        "SID_SCAN",
        "搜索",
        "SID_NO_DEVICE",
        "未发现USB硬件，确认进入演示模式。",
        "SID_LINK_BROKEN",
        "软件已断开连机",
        "SID_LINK",
        "已连机",
        "SID_UNLINK",
        "未连机",
        "SID_INFO_TITLE",
        "信息",
        "SID_INFO_CON_FIRST",
        "请先连接机台 !!",
        "SID_INFO_ERROR_UNIT",
        "机器型号不符 !!",
        "SID_INFO_ERROR_VERSION",
        "机器版本不符 !!",
        "SID_INFO_ERROR_CMD",
        "命令错误 !!",
        "SID_EXIT_OK",
        "确定",
        "SID_NUMBER",
        "编号",
        "SID_NAME",
        "名称",
        "SID_RECALL_PRESET",
        "调用预设",
        "SID_SAVE_PRESET",
        "存储预设",
        "SID_CANCEL",
        "取消",
        "SID_PROCESS",
        "进度",
        "SID_UPLOAD_PARAMETER",
        "读取参数",
    };
    return t;
}

const std::vector<std::string>& TraditionalTable() {
    static const std::vector<std::string> t = {
        "SID_DISCONNECT",
        "斷開連接",
        "SID_CONNECT",
        "連接機器",
        "SID_START_SCAN",
        "重新搜索",
        "SID_DEMO",
        "演示模式",
        "SID_SCAN",
        "搜索",
        "SID_NO_DEVICE",
        "未發現USB硬件，確認進入演示模式。",
        "SID_LINK_BROKEN",
        "軟件已斷開連機",
        "SID_LINK",
        "已連機",
        "SID_UNLINK",
        "未連機",
        "SID_INFO_TITLE",
        "信息",
        "SID_INFO_CON_FIRST",
        "請先連接機台 !!",
        "SID_INFO_ERROR_UNIT",
        "機器型號不符 !!",
        "SID_INFO_ERROR_VERSION",
        "機器版本不符 !!",
        "SID_INFO_ERROR_CMD",
        "命令錯誤 !!",
        "SID_EXIT_OK",
        "確定",
        "SID_NUMBER",
        "編號",
        "SID_NAME",
        "名稱",
        "SID_RECALL_PRESET",
        "調用預設",
        "SID_SAVE_PRESET",
        "存儲預設",
        "SID_CANCEL",
        "取消",
        "SID_PROCESS",
        "進度",
        "SID_UPLOAD_PARAMETER",
        "讀取參數",
    };
    return t;
}

}  // namespace

std::string TfmMain::GetLanguageText(const std::string& key) const {
    const std::vector<std::string>& table = Language == "English"       ? EnglishTable()
                                            : Language == "ChineseBIG5" ? TraditionalTable()
                                                                        : SimplifiedTable();
    int found = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (strcasecmp(table[i].c_str(), key.c_str()) == 0) {
            found = static_cast<int>(i);
            break;
        }
    }
    const size_t next = static_cast<size_t>(found + 1);
    return next < table.size() ? table[next] : std::string();
}
