/*
 * Turns a load's error into one translated sentence for the user. Errors about the file as a whole
 * name only the path; those found in its content give the line first and the path after it, so the
 * arguments must keep that order.
 */
#include "ui/record/RecordingErrorText.h"

#include "UiText.h"

wxString RecordingErrorText(const wxString& path, const RecordingLoad& load)
{
    const auto line = static_cast<unsigned long long>(load.line);
    switch (load.error) {
    // None leaves the switch for the empty string at the end. There is no default case, so a
    // compiler that checks enum switches can point out an enumerator that has no wording yet.
    case RecordingError::None:
        break;
    case RecordingError::Unreadable:
        return wxString::Format(Tr("无法读取录制文件：%s"), path);
    case RecordingError::NotAFile:
        return wxString::Format(Tr("不是普通文件，无法作为录制打开：%s"), path);
    case RecordingError::Cancelled:
        return wxString::Format(Tr("已取消打开录制文件：%s"), path);
    case RecordingError::Empty:
        return wxString::Format(Tr("录制文件第 %llu 行：文件中没有样本（%s）"), line, path);
    case RecordingError::BadHeader:
        return wxString::Format(Tr("录制文件第 %llu 行：表头应为 time_ms,channel,sample,touch_mask（%s）"), line, path);
    case RecordingError::FieldCount:
        return wxString::Format(Tr("录制文件第 %llu 行：应有四列（%s）"), line, path);
    case RecordingError::NotANumber:
        return wxString::Format(Tr("录制文件第 %llu 行：不是数字（%s）"), line, path);
    case RecordingError::OutOfRange:
        return wxString::Format(Tr("录制文件第 %llu 行：数值超出范围（%s）"), line, path);
    case RecordingError::BadQuotes:
        return wxString::Format(Tr("录制文件第 %llu 行：标记的文字引号有误（%s）"), line, path);
    case RecordingError::TimeGoesBack:
        return wxString::Format(Tr("录制文件第 %llu 行：时间早于上一行（%s）"), line, path);
    case RecordingError::TooLong:
        return wxString::Format(Tr("录制文件第 %llu 行：样本过多，无法打开（%s）"), line, path);
    }
    return wxEmptyString;
}
