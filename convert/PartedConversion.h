#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "ByteBuffer.h"
#include "RecordBatch.h"
#include "RecordSink.h"
#include "SystemFile.h"

namespace kestrane {

// Converts one unit of a source (a line, a record) into a sink; extra is
// what the reader knows of the unit besides its bytes (a line's whole
// length, a record's number). Each thread has a converter of its own, on
// cache lines of its own, since converting writes to it all the time.
class alignas(128) UnitConverter {
public:
    virtual ~UnitConverter() = default;
    virtual void Convert(RecordSink& sink, std::string_view unit, std::uint64_t extra) = 0;
};

using MakeUnitConverter = std::function<std::unique_ptr<UnitConverter>()>;

// The units of a run, converted in the order the reader adds them. A sink
// for one thread gets each unit at once, and so does a source that may
// wait for its writer (a pipe): what came so far is converted before it
// waits. A regular file for a sink for two threads (a batch run) has its
// units converted in parts: the reader's thread reads and copies them,
// a second thread converts most parts into batches, the reader's thread the
// rest, and the reader's thread hands every batch to the sink's target in
// source order. The target thus sees every record, problem line and error
// where a run on one thread would: an error that stops the conversion of a
// part is raised once everything converted before it has been handed over.
class PartedConversion {
public:
    PartedConversion(RecordSink& sink, const SystemFile& source, const MakeUnitConverter& makeConverter);
    // Stops the second thread; parts not handed over are dropped.
    ~PartedConversion();
    PartedConversion(const PartedConversion&) = delete;
    PartedConversion& operator=(const PartedConversion&) = delete;

    // Runs readUnits, which calls Add for every unit of the source, then
    // hands everything over. When readUnits raises an error, what it added
    // before is still handed over first.
    void Run(const std::function<void()>& readUnits);
    void Add(std::string_view unit, std::uint64_t extra);

private:
    enum class PartState { Filling, Queued, Converting, Converted };
    struct Unit {
        std::size_t end;
        std::uint64_t extra;
    };
    // Each on cache lines of its own: one thread appends to the buffers of
    // a part while the other appends to those of the next.
    struct alignas(128) Part {
        ByteBuffer units;  // the units' bytes back to back
        std::vector<Unit> unitEnds;
        RecordBatch batch;
        std::exception_ptr failure;  // what stopped its conversion
        std::uint64_t sequence = 0;  // its place in the source, counted in parts
        PartState state = PartState::Filling;
    };
    // A converter with a sink of its own, for one thread, on cache lines of
    // its own.
    struct alignas(128) Worker {
        Worker(const RecordSink& like, std::unique_ptr<UnitConverter> converter)
            : sink(like.Sibling()), converter(std::move(converter)) {}
        RecordSink sink;
        std::unique_ptr<UnitConverter> converter;
    };
    static constexpr std::size_t kPartCount = 4;

    Part& PartAt(std::uint64_t sequence) { return parts_[sequence % kPartCount]; }
    void QueueFilledPart();
    // Makes the place of the part with this sequence number free to fill,
    // handing over the part that held it.
    void FreeSlotFor(std::uint64_t sequence);
    void HandOverAll();
    // Hands over the oldest part that is not, once it is converted; this
    // thread converts waiting parts meanwhile.
    void HandOverOldest();
    // The queued part that comes first in the source; nullptr when none
    // is. Only with mutex_ held.
    Part* OldestQueued();
    static void ConvertPart(Part& part, Worker& worker);
    Worker& LocalWorker();
    void StartHelper();
    void HelperLoop(const std::stop_token& stop, Worker& worker);

    RecordSink& sink_;
    MakeUnitConverter makeConverter_;
    // Units of a run on one thread go straight to the sink.
    std::unique_ptr<UnitConverter> direct_;
    std::array<Part, kPartCount> parts_;
    std::uint64_t filling_ = 0;     // the part being filled
    std::uint64_t handedOver_ = 0;  // the parts before this one are handed over
    bool handOverFailed_ = false;   // an error ended the handing over
    std::unique_ptr<Worker> localWorker_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::jthread helper_;
};

}  // namespace kestrane
