#pragma once
// A link that records each frame the main window queues on it, with its force flag.

#include <cstdint>
#include <utility>
#include <vector>

#include "link/Llink.h"

class RecordingLink : public LLink {
  public:
    using Bytes = std::vector<uint8_t>;
    RecordingLink() : LLink(nullptr) {}
    void Close() override {}
    void SendBytes(const uint8_t* b, size_t n) override { Enqueue(Bytes(b, b + n), false); }
    void SendVector(const Bytes& f) override { Enqueue(f, false); }
    void OnRxByte(uint8_t) override {}
    void Enqueue(Bytes frame, bool force) override {
        frames.push_back(std::move(frame));
        forced.push_back(force);
    }
    std::vector<Bytes> frames;
    std::vector<bool> forced;
};
