#include "record/HistoryCopy.h"

#include <algorithm>
#include <vector>

std::unique_ptr<SampleHistory> CopyHistory(const SampleHistory& history)
{
    // Read piece by piece while a session may still append: what the ring held at the start goes.
    const uint64_t end = history.EndIndex();
    uint64_t next = history.FirstIndex();
    if (next >= end)
        return nullptr;
    auto copy = std::make_unique<SampleHistory>(static_cast<size_t>(end - next));
    std::vector<SampleRecord> piece;
    while (next < end) {
        const auto count = static_cast<size_t>(std::min<uint64_t>(end - next, SampleHistory::kReadPieceRecords));
        next = history.Read(next, count, piece);
        for (const SampleRecord& record : piece)
            copy->Append(record);
        next += piece.size();
        if (piece.empty())
            break;
    }
    return copy;
}
