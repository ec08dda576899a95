// The layer check: each planted breach fails it and is named with its file and line; includes
// that keep to the rules pass; the repository itself passes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Exit status of the script, or -1 when it could not be started or did not exit normally; Output
// holds its stdout and stderr together.
struct CheckResult {
    int Status = -1;
    std::string Output;
};

// Runs the layer script on root and collects everything it prints until it exits. The root is
// single-quoted so a temporary path with spaces reaches the script as one argument.
CheckResult RunCheck(const fs::path& root) {
    std::string command =
        std::string(RV350_SOURCE_DIR) + "/scripts/check-layers '" + root.string() + "' 2>&1";
    CheckResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.Output.append(buf, n);
    int status = pclose(pipe);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CheckLayers : public testing::Test {
  protected:
    void SetUp() override {
        // Named by process id and test name, so concurrent test processes and successive tests do
        // not share a tree; remove_all clears anything an interrupted earlier run left behind.
        root_ = fs::temp_directory_path() /
                ("rv350-layers-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // A tree that keeps every rule, so each case adds exactly one file to judge.
        Write("src/platform/ui/Controls.cpp", "#include <QWidget>\n#include <QtGui/QImage>\n");
        Write("src/controls/framed/RzPanel.cpp", "#include \"platform/ui/Controls.h\"\n");
        Write("src/ui/main/Fmain.cpp",
              "#include \"ui/main/Fmain.h\"\n#include \"model/Lfiles.h\"\n");
        Write("src/app/main.cpp", "#include \"ui/main/Fmain.h\"\n");
        Write("src/model/Lfiles.cpp",
              "#include <vector>\n#include \"link/Lcmd.h\"\n#include \"platform/core/Files.h\"\n");
        Write("src/link/Lusb.cpp", "#include <mutex>\n#include \"platform/io/HidWatch.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }
    // Writes text to a file under the root, creating its folders. The stream is a temporary, so it
    // is flushed and closed before the statement ends, and the script sees the full text.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

TEST_F(CheckLayers, TreeThatKeepsTheRulesPasses) {
    CheckResult r = RunCheck(root_);
    EXPECT_EQ(r.Status, 0) << r.Output;
}

TEST_F(CheckLayers, EachPlantedBreachFailsNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* named;  // file:line the report must name
        // Words the report must contain for this breach.
        const char* reason;
    } cases[] = {
        {"src/controls/framed/RzBmpBtn.cpp", "#include <string>\n#include <QPainter>\n",
         "src/controls/framed/RzBmpBtn.cpp:2:", "toolkit header <QPainter>"},
        {"src/widgets/Curve.h", "  #  include <QtWidgets/QWidget>\n",
         "src/widgets/Curve.h:1:", "toolkit header"},
        {"src/ui/dialogs/Fx.cpp", "#include <qglobal.h>\n",
         "src/ui/dialogs/Fx.cpp:1:", "toolkit header"},
        {"src/controls/gdiplus/AdvTrackBar.cpp", "#include \"ui/main/Fmain.h\"\n",
         "src/controls/gdiplus/AdvTrackBar.cpp:1:", "only the windows"},
        {"src/model/Leq.cpp", "#include \"platform/ui/Graphics.h\"\n",
         "src/model/Leq.cpp:1:", "lies outside"},
        {"src/link/Lnet2.cpp", "#include <vector>\n#include <unistd.h>\n",
         "src/link/Lnet2.cpp:2:", "not a standard library header"},
        {"src/link/Lfeed2.cpp", "#include \"model/Lunitcontrol.h\"\n",
         "src/link/Lfeed2.cpp:1:", "lies outside"},
    };
    // Each breach is planted alone and removed after its run, so a failure names only that file;
    // the last run shows the tree passes again once all are gone.
    for (const auto& c : cases) {
        Write(c.file, c.text);
        CheckResult r = RunCheck(root_);
        // Status 1 marks a breach found, against 0 for a passing tree and 2 for a tree without
        // src.
        EXPECT_EQ(r.Status, 1) << c.file << "\n" << r.Output;
        EXPECT_NE(r.Output.find(c.named), std::string::npos) << r.Output;
        EXPECT_NE(r.Output.find(c.reason), std::string::npos) << r.Output;
        fs::remove(root_ / c.file);
    }
    EXPECT_EQ(RunCheck(root_).Status, 0);
}

TEST_F(CheckLayers, MissingSourceFolderIsAnError) {
    fs::remove_all(root_ / "src");
    EXPECT_EQ(RunCheck(root_).Status, 2);
}

// Runs the check on the real source tree given by RV350_SOURCE_DIR; on failure the output names
// the breaches.
TEST(CheckLayersRepository, SourcesKeepTheRules) {
    CheckResult r = RunCheck(RV350_SOURCE_DIR);
    EXPECT_EQ(r.Status, 0) << r.Output;
}

}  // namespace
