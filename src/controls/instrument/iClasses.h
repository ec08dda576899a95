#pragma once
// Shared classes of the instrument controls: the one update object that performs the repaints a
// frame-rate limit postponed, the plot data classes, and the memory streams the scheme files are
// written and read with.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iTypes.h"
#include "platform/ui/Classes.h"

class TTimer;

// What the update object asks of a registered control.
class IiUpdateTarget {
  public:
    virtual ~IiUpdateTarget() = default;
    virtual bool UpdateActive() const = 0;
    virtual bool NeedsRepaint() const = 0;
    virtual int UpdateFrameRate() const = 0;
    // Monotonic time of the last repaint request, in microseconds.
    virtual int64_t LastUpdateUs() const = 0;
    virtual void DoInvalidate() = 0;
};

// Repaints, once a second, every registered control whose postponed repaint is due. Its timer
// runs only while a control is registered.
class TiUpdateObject {
  public:
    TiUpdateObject();
    ~TiUpdateObject();
    void AddUpdateControl(IiUpdateTarget* control);
    void RemoveUpdateControl(IiUpdateTarget* control);
    int Count() const { return static_cast<int>(controls_.size()); }
    bool TimerEnabled() const;
    // One tick of the timer: repaints the due controls.
    void Tick();

  private:
    std::vector<IiUpdateTarget*> controls_;
    std::unique_ptr<TTimer> timer_;
};

// The program's one update object.
TiUpdateObject& UpdateObject();

// Whether a repaint requested at lastUs may happen at nowUs under a rate of fps per second.
bool FrameSpacingPassed(int64_t nowUs, int64_t lastUs, int fps);

// ---- plot data ----

class TiPlotMinMaxPoint : public TPersistent {
  public:
    TiPlotMinMaxPoint() { Clear(); }
    void Clear();
    // Inline: the fast trace adds every point of a long series.
    void AddData(double newXValue, double newYValue, int newXPixels) {
        if (Empty) {
            Empty = false;
            XPixels = newXPixels;
            XValue = newXValue;
            YFirst = newYValue;
        }
        if (newYValue > YMax) YMax = newYValue;
        if (newYValue < YMin) YMin = newYValue;
        YLast = newYValue;
    }
    void AssignDown(const TiPlotMinMaxPoint& source);

    bool Empty = false;
    int XPixels = 0;
    double XValue = 0;
    double YMax = 0;
    double YMin = 0;
    double YFirst = 0;
    double YLast = 0;
};

struct TiLimitData {
    double Value1 = 0;
    double Value2 = 0;
    double Value3 = 0;
};

class TiLimitDataList {
  public:
    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(list_.size()); }
    int Add(double value1, double value2, double value3);
    // Above 134217727 raises "Exceed Maximum List Size" and changes nothing.
    void SetCapacity(int newCapacity);
    void Clear();
    // Raises "Index out of Bounds" for an index outside 0..Count-1.
    void GetLimitData(int index, TiLimitData& data) const;
    double GetElementPosition(int index) const;
    double GetElementUpperLimit(int index) const;
    double GetElementLowerLimit(int index) const;

  private:
    void Grow();
    std::vector<TiLimitData> list_;
    int count_ = 0;
};

class TDigitalSequenceData {
  public:
    void Clear();
    bool StartSet = false;
    double StartXValue = 0;
    bool StartYValue = false;
    bool StopSet = false;
    double StopXValue = 0;
    bool TransitionSet = false;
    double TransitionXValue = 0;
};

// ---- streams of the scheme files ----

class TiMemoryStream {
  public:
    TiMemoryStream() = default;
    explicit TiMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    virtual ~TiMemoryStream() = default;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
    int64_t Position() const { return position_; }
    void SetPosition(int64_t p) { position_ = p; }
    // Raises "Could not load file" when it cannot be read.
    void LoadFromFile(const std::string& path);

    // Text in the system code page, no length and no terminator. Longer than 255 characters
    // raises "String Exceeds 255 Characters" and writes nothing.
    void WriteString(const std::string& value);
    void WriteCRLF();
    void WriteStringCRLF(const std::string& value);
    // The next byte as a character; "EOF" once the stream is read to its end.
    char ReadChar();

  private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};

class TiXMLMemoryStream : public TiMemoryStream {
  public:
    using TiMemoryStream::TiMemoryStream;
    void StartElement(const std::string& name);
    void EndElement(const std::string& name);
    void WriteElement(const std::string& name, const std::string& value);

    std::string GetNameElementStart();
    void GotoElementStart(const std::string& value);
    std::string GetElementValue();
    std::string GetNameElementStop();
    std::string GetElement(const std::string& name);
    std::string GetNextPiece();
    std::string PeekNextPiece();

  private:
    // A tag name from its first character up to ">", cut at the first space.
    std::string ReadNameTo(char first);
};

// A scheme's lines ("Name = value"); the class records which file it came from.
class TiSchemeList : public TStringList {};
class TiUserSchemeList : public TiSchemeList {};
class TiPredefinedSchemeList : public TiSchemeList {};
