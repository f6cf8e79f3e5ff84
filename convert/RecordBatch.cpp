/*
 * Keeps records and problem lines back to back in two buffers, while one list of end offsets
 * records the order in which they came, so that HandTo can replay them.
 */
#include "RecordBatch.h"

namespace kestrane {

void RecordBatch::Clear(std::size_t recordRoom) {
    records_.Truncate(0);
    records_.Reserve(recordRoom);
    ended_ = 0;
    problems_.Truncate(0);
    entries_.clear();
}

ByteBuffer& RecordBatch::StartRecord() {
    records_.Truncate(ended_);
    return records_;
}

void RecordBatch::EndRecord() {
    ended_ = records_.Size();
    entries_.push_back({false, ended_});
}

void RecordBatch::LogProblem(std::string_view text) {
    problems_.Append(text);
    entries_.push_back({true, problems_.Size()});
}

void RecordBatch::HandTo(RecordTarget& target) const {
    std::size_t recordStart = 0;
    std::size_t problemStart = 0;
    for (const Entry& entry : entries_) {
        // A reference, so setting it below moves only this kind's position: an entry starts where
        // the previous one of its kind ended, whatever came between.
        std::size_t& start = entry.problem ? problemStart : recordStart;
        const std::string_view bytes = (entry.problem ? problems_ : records_).View().substr(start, entry.end - start);
        start = entry.end;
        if (entry.problem) {
            target.LogProblem(bytes);
        } else {
            target.StartRecord().Append(bytes);
            target.EndRecord();
        }
    }
}

}  // namespace kestrane
