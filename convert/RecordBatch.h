#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "RecordTarget.h"

namespace kestrane {

// The records and problem lines of one part of a source, converted ahead
// and kept in their order, until the run hands them to its files.
class RecordBatch : public RecordTarget {
public:
    // Empties the batch and keeps its memory for the next part, with room
    // for recordRoom bytes of records at least.
    void Clear(std::size_t recordRoom);

    ByteBuffer& StartRecord() override;
    std::size_t RecordStart() const override { return ended_; }
    void EndRecord() override;
    void LogProblem(std::string_view text) override;

    // Every record and problem line, in the order they came, to target.
    void HandTo(RecordTarget& target) const;

private:
    // A record's end in records_, or a problem line's end in problems_.
    struct Entry {
        bool problem;
        std::size_t end;
    };

    ByteBuffer records_;
    std::size_t ended_ = 0;
    ByteBuffer problems_;
    std::vector<Entry> entries_;
};

}  // namespace kestrane
