// Writes the seed corpus of every fuzz target with the program's own writers, so the seeds are
// files the program itself makes and reads: `fuzz_seeds fuzz/corpus` regenerates what ships.
// Each target's folder is filled with a few small seeds; checked-in regression seeds (named
// regress-*) are left alone.
#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/gdiplus/GDIPFill.h"
#include "controls/gdiplus/RtfDocument.h"
#include "controls/instrument/iClasses.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotTranslation.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "link/Lcmd.h"
#include "model/Lfiles.h"
#include "model/Lunitcontrol.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/ImageCodecs.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Prefixed(uint8_t first, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path dir = gRoot / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void UnitSeeds() {
    LUnitControl model;
    const std::vector<uint8_t> preset = model.PackPreset();
    Seed("fuzz_preset_file", "factory.prs", BuildPresetFile(preset));
    Seed("fuzz_preset_file", "factory-image", preset);
    Seed("fuzz_unit_file", "factory.unt", model.BuildUnitFile());

    const uint8_t eeprom[] = {1, 2, 3, 4};
    const LCmd frames[] = {CM_MCS_MCU_RESET(1), CM_MCS_DSP_THOUSAND(1, 0x1234, 1000),
                           CM_MCS_READ_EEPROM(1, 0x40, 16), CM_MCS_WRITE_EEPROM(1, 0x40, 4, eeprom),
                           CM_MCS_WRITE_DSP_DIR(1, 0x2000, 0x7FFFFF)};
    std::vector<uint8_t> stream;
    int n = 0;
    for (const LCmd& cmd : frames) {
        const auto frame = cmd.Pack(kPackFrame);
        Seed("parse_frame", "frame-" + std::to_string(n++), frame);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    // The assembler's first byte picks the chunk size the transport delivers.
    Seed("fuzz_assembler", "frames-whole", Prefixed(63, stream));
    Seed("fuzz_assembler", "frames-bytewise", Prefixed(0, stream));
    Seed("fuzz_assembler", "frames-by-7", Prefixed(6, stream));
}

void HidSeeds() {
    // The unit's own report descriptor: one 64-byte input and one 64-byte output report.
    const std::vector<uint8_t> rv350 = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02,
                                        0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40,
                                        0x81, 0x02, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00,
                                        0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0xC0};
    Seed("hid_descriptor", "rv350", Prefixed(0x00, rv350));
    // Numbered reports: two inputs, one output, one feature.
    const std::vector<uint8_t> numbered = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x10, 0x15, 0x00, 0x26,
        0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02, 0x85, 0x02, 0x09, 0x20, 0x75, 0x08,
        0x95, 0x07, 0x81, 0x02, 0x85, 0x03, 0x09, 0x30, 0x75, 0x08, 0x95, 0x3F, 0x91, 0x02,
        0x85, 0x04, 0x09, 0x40, 0x75, 0x08, 0x95, 0x08, 0xB1, 0x02, 0xC0};
    Seed("hid_descriptor", "numbered", Prefixed(0x02, numbered));
}

void ImageSeeds() {
    QImage image(6, 5, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.fillRect(0, 0, 3, 5, QColor(200, 30, 40));
        p.fillRect(3, 1, 3, 3, QColor(20, 90, 200, 128));
    }
    const auto png = EncodePng(image);
    const auto jpeg = EncodeJpeg(image, 75);
    const auto progressive = EncodeJpeg(image, 50, true);
    const auto bmp = EncodeBmp(image);
    const auto bmpAlpha = EncodeBmp(image, true);
    Seed("fuzz_png", "small.png", png);
    Seed("fuzz_jpeg", "small.jpg", jpeg);
    Seed("fuzz_jpeg", "progressive.jpg", progressive);
    Seed("fuzz_bmp", "small.bmp", bmp);
    Seed("fuzz_bmp", "alpha.bmp", bmpAlpha);
    for (const auto& [name, bytes] : std::map<std::string, std::vector<uint8_t>>{
             {"small.png", png}, {"small.jpg", jpeg}, {"small.bmp", bmp}})
        Seed("fuzz_image_headers", name, bytes);
}

void PropertySeeds() {
    TiLedRectangle led(nullptr);
    led.SetActive(true);
    led.SetCenterLabelText("On\r\nline #2");
    TStringList lines;
    lines.Add("File Type = TiLedRectangle");
    WritePropertiesToList(&led, "", lines, nullptr, false);
    Seed("fuzz_property_text", "led.txt", Bytes(lines.Text()));

    // A scheme file as the instrument controls read them, written by their own stream.
    TiXMLMemoryStream s;
    s.StartElement("SchemeTypes");
    s.StartElement("SchemeType");
    s.WriteElement("Name", "Colours");
    for (const char* name : {"Yellow", "Green"}) {
        s.StartElement("Scheme");
        s.WriteElement("Name", name);
        s.StartElement("Properties");
        s.WriteElement("ActiveColor", name[0] == 'Y' ? "65535" : "65280");
        s.WriteElement("ShowReflection", "True");
        s.WriteElement("CenterLabelFont.Size", "9");
        s.WriteElement("CenterLabelText", name);
        s.EndElement("Properties");
        s.EndElement("Scheme");
    }
    s.EndElement("SchemeType");
    s.EndElement("SchemeTypes");
    Seed("fuzz_scheme_file", "colours.xml", s.Bytes());
}

void PlotSeeds() {
    TiXYPlot plot(nullptr);
    plot.AddChannel();
    plot.AddAnnotation();
    plot.GetChannel(0)->AddXY(0, 1);
    plot.GetChannel(0)->AddXY(1.5, -2.25);
    Seed("fuzz_plot_config", "plot.txt", plot.PlotConfigBytes());
    Seed("fuzz_annotation_file", "annotations.txt", plot.AnnotationBytes());
    Seed("fuzz_channel_config", "channel.txt", plot.GetChannel(0)->PropertiesBytes());

    const std::vector<TiFileChannel> channels = {
        {{0, 1}, {1, 2.5}, {2, -3}},
        {{0, 10}, {0.5, 1e-3}, {1, 1e6}},
    };
    Seed("fuzz_text_data", "tabs.txt", BuildTextDataFile({"one", "two"}, channels, '\t'));
    Seed("fuzz_text_data", "commas.txt", BuildTextDataFile({"one", "two"}, channels, ','));
    // A wide table: one long channel beside channels of one point and none, their columns empty.
    std::vector<TiFileChannel> wide(4);
    for (int i = 0; i < 8; ++i) wide[0].push_back({i * 0.25, i * 1.5});
    wide[1].push_back({0, 7});
    wide[3].push_back({0, 0, ipdpsNull});
    Seed("fuzz_text_data", "wide.txt", BuildTextDataFile({"a", "b", "c", "d"}, wide, '\t'));
    std::string log;
    for (int row = 0; row < 3; ++row)
        log +=
            SharedXLogRow(row * 0.5, {{0, 1.0 * row}, {0, 2.0 * row}, {0, -1.0 * row}}, '\t', 3) +
            "\r\n";
    Seed("fuzz_shared_x_log", "rows.txt", Bytes(log));
    // Arrays of fewer channels than the log's: the columns they leave out are empty.
    std::string shortRows;
    for (int row = 0; row < 3; ++row)
        shortRows +=
            SharedXLogRow(row, std::vector<TiFilePoint>(size_t(row), {0, 1.5}), '\t', 3) + "\r\n";
    Seed("fuzz_shared_x_log", "short-rows.txt", Bytes(shortRows));
    Seed("fuzz_compact_interval", "two.dat", BuildCompactIntervalFile(channels).Bytes);
    // A log of two channels whose arrays gave one: the other has "no value" on every row.
    std::vector<uint8_t> ciLog = CompactIntervalHeader(2);
    for (int row = 0; row < 4; ++row) {
        const std::vector<uint8_t> r = CompactIntervalRow(row, row, {{double(row), 0.25}}, 2);
        ciLog.insert(ciLog.end(), r.begin(), r.end());
    }
    Seed("fuzz_compact_interval", "short-log.dat", ciLog);
    // The same log cut inside a single by a crash: the values before the cut read.
    ciLog.resize(ciLog.size() - 5);
    Seed("fuzz_compact_interval", "torn-log.dat", ciLog);
    // Rows of more columns than the header names, and a last row a crash cut inside a field.
    Seed("fuzz_text_data", "long-rows.txt",
         Bytes("a(X)\ta(Y)\r\n0\t1\t9\t8\r\n1\t2.5\t\t\t7\r\n2\tNu"));
    Seed("fuzz_shared_x_log", "torn-row.txt", Bytes(log + "1.5\t3\t-2\t4\t5\r\n2\t1e"));
    Seed("fuzz_channel_data", "points.txt", BuildChannelDataFile(channels[0], ','));
    // A channel's log a crash cut off after the last row's X: the rows before it read.
    std::vector<uint8_t> tornPoints = BuildChannelDataFile(channels[0], ',');
    tornPoints.insert(tornPoints.end(), {'3', ','});
    Seed("fuzz_channel_data", "torn-row.txt", tornPoints);
    // Values that are no finite number, in X and in Y, as the writers put them.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TiFileChannel> words = {
        {{0, 1}, {1, kInf}, {2, -kInf}, {3, kNan}, {kInf, 4}, {kNan, 0, ipdpsNull}},
        {{-kInf, 2}, {5, -kInf}},
    };
    Seed("fuzz_text_data", "not-finite.txt", BuildTextDataFile({"one", "two"}, words, '\t'));
    Seed("fuzz_channel_data", "not-finite.txt", BuildChannelDataFile(words[0], '\t'));
    std::string wordsLog;
    for (const TiFilePoint& p : words[0])
        wordsLog += SharedXLogRow(p.X, {p, {p.X, -p.Y}}, '\t', 3) + "\r\n";
    Seed("fuzz_shared_x_log", "not-finite.txt", Bytes(wordsLog));
    Seed("fuzz_translation_file", "pairs.txt",
         BuildTranslationFile({{"Channel", "Kanal"}, {"Axis", "Achse = Y"}}));
}

void FillSeeds() {
    TGDIPFill fill;
    fill.SetColor(0x00FF8000);
    fill.SetColorTo(0x000080FF);
    fill.SetOpacity(200);
    Seed("fuzz_fill_persistence", "stream", Prefixed(1, SaveFillToStream(fill)));
    // The INI form: the target supplies the section header itself.
    const fs::path ini = fs::temp_directory_path() / "rv350-fuzz-seed-fill.ini";
    fs::remove(ini);
    fill.SaveToFile(ini.string(), "F");
    auto bytes = ReadAllBytes(ini.string());
    fs::remove(ini);
    if (bytes) {
        std::string text(bytes->begin(), bytes->end());
        const std::string head = "[F]\r\n";
        if (text.rfind(head, 0) == 0) text.erase(0, head.size());
        Seed("fuzz_fill_persistence", "ini", Prefixed(0, Bytes(text)));
    }
}

void TextSeeds() {
    // The mini-HTML engine: the first byte holds layout flags.
    Seed("fuzz_htmltext", "markup",
         Prefixed(0x05, Bytes("<b>Bold</b> <i>it</i> <u>u</u><br><font color=\"clRed\" "
                              "size=\"12\">red</font> <a href=\"x\">link</a> <img src=\"p\"> "
                              "<ind x=\"20\">&amp;&lt;&gt;<ul><li>one<li>two</ul>")));
    Seed("fuzz_htmltext", "wrapped",
         Prefixed(0x40, Bytes("<p align=\"center\">centre</p><hr><sub>2</sub><sup>3</sup>"
                              "<shad>shadow</shad> <z>z</z>")));
    TRtfDocument doc = ReadRtf("plain");
    Seed("fuzz_rtfreader", "written.rtf",
         Bytes(WriteRtf(ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                "{\\colortbl;\\red255\\green0\\blue0;}"
                                "\\f0\\fs20 Plain \\b bold\\b0 \\cf1 red\\par "
                                "\\qc centred\\par}"))));
    Seed("fuzz_rtfreader", "plain.rtf", Bytes(WriteRtf(doc)));
    // OPC scaling reads raw fields: a type index, an integer, a float, a factor and a term.
    auto opc = [](uint8_t type, int64_t i, double d, double factor, double term) {
        std::vector<uint8_t> out{type};
        auto put = [&out](const auto& v) {
            const auto* p = reinterpret_cast<const uint8_t*>(&v);
            out.insert(out.end(), p, p + sizeof v);
        };
        put(i);
        put(d);
        put(factor);
        put(term);
        return out;
    };
    Seed("fuzz_opc_scale", "double", opc(5, 0, 3.25, 2.0, -1.0));
    Seed("fuzz_opc_scale", "integer", opc(3, 12345, 0, 0.5, 10));
    Seed("fuzz_opc_scale", "int64", opc(13, INT64_MAX / 3, 0, 3.0, 0));
}

// The program's window descriptions. Small ones go in whole; a large one is cut into its
// outermost objects that are small, each inside the root object so that the window's handlers
// still bind, and only one of any run of objects made of the same classes is kept.
void FormSeeds() {
    constexpr size_t kSmall = 12 * 1024;
    InitProgramResources();
    QDirIterator it(":/forms", {"*.form"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::string path = it.next().toStdString();
        std::vector<uint8_t> bytes;
        if (!ReadResourceBytes(path, bytes)) continue;
        const std::string base = fs::path(path).stem().string();
        if (bytes.size() <= kSmall) {
            Seed("fuzz_formloader", base + ".form", bytes);
            continue;
        }
        std::vector<std::string> lines;
        std::string text(bytes.begin(), bytes.end()), line;
        for (size_t at = 0; at <= text.size();) {
            const size_t nl = text.find('\n', at);
            lines.push_back(text.substr(at, nl == std::string::npos ? nl : nl - at + 1));
            at = nl == std::string::npos ? text.size() + 1 : nl + 1;
        }
        // The root object's line; comments may come before it.
        size_t root = 0;
        while (root < lines.size() && lines[root].rfind("object ", 0) != 0) ++root;
        if (root == lines.size()) continue;
        std::set<std::string> kept;
        int part = 0;
        size_t skipUntil = 0;
        for (size_t i = root + 1; i < lines.size(); ++i) {
            if (i < skipUntil) continue;
            const std::string& l = lines[i];
            const size_t indent = l.find_first_not_of(' ');
            if (indent == std::string::npos || l.compare(indent, 7, "object ") != 0) continue;
            const std::string close = std::string(indent, ' ') + "end";
            size_t j = i + 1, size = l.size();
            std::string classes;
            for (; j < lines.size(); ++j) {
                size += lines[j].size();
                const size_t colon = lines[j].find(": T");
                if (lines[j].find("object ") != std::string::npos && colon != std::string::npos)
                    classes += lines[j].substr(colon);
                if (lines[j].rfind(close, 0) == 0 &&
                    lines[j].find_first_not_of(" \r\n", indent + 3) == std::string::npos)
                    break;
            }
            if (size > kSmall) continue;  // look inside it for smaller objects
            skipUntil = j + 1;
            if (!kept.insert(l.substr(l.find(':')) + classes).second) continue;
            std::string seed = lines[root];
            for (size_t k = i; k <= j && k < lines.size(); ++k) seed += lines[k];
            seed += "end\n";
            Seed("fuzz_formloader", base + "-" + std::to_string(part++) + ".form", Bytes(seed));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    UnitSeeds();
    HidSeeds();
    ImageSeeds();
    PropertySeeds();
    PlotSeeds();
    FillSeeds();
    TextSeeds();
    FormSeeds();
    return 0;
}
