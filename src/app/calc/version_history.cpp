/*
 * Holds the change history text and derives the version date and window caption from it. The
 * caption takes its date from the first date line of the history.
 */
#include "app/calc/version_history.h"

#include "core/cp932.h"
#include "core/fileio.h"
#include "core/number.h"

namespace vaultra {

namespace {

// A date line of the history, padded so that the version date cut of 80
// bytes holds nothing but the date.
std::string DateLine(const char* date) {
  // VersionDate cuts 80 bytes from the first "20". The 80 spaces make that cut hold only the date
  // and spaces, and Trim then drops the spaces.
  return std::string(date) + std::string(80, ' ') + "\r\n";
}

const char* const kRule =
    "------------------------------------------------------------------------\r\n";

}  // namespace

const std::string& ChangeHistoryText() {
  // Built once, on the first call, and the returned reference stays valid for the rest of the
  // program.
  static const std::string kHistory =
      std::string("Vaultra 変更履歴 (新しい順)\r\n") + kRule + DateLine("2026.12.09") +
      "  ・設計書ファイルの読み込みで、上限を超える件数や途中で切れた表は読み込まず、\r\n"
      "    それまでの内容を残して理由を表示するようにしました。\r\n"
      "  ・上書き保存は一時ファイルに書いてから置き換えるようにしました。\r\n"
      "    保存に失敗しても元のファイルは残ります。\r\n" +
      kRule + DateLine("2026.11.20") +
      "  ・コマンド行から設計書を開いて保存し直す機能(resave)を追加しました。\r\n" + kRule +
      DateLine("2026.10.01") + "  ・初版。\r\n" + kRule;
  return kHistory;
}

std::string VersionDate(std::string_view history) {
  const std::size_t pos = FindText(history, "20");
  // A history without "20" gives an empty date, so the caption then carries no date between "Ver."
  // and " ()".
  if (pos == std::string_view::npos) return {};
  return Trim(TruncateBytes(history.substr(pos), 80));
}

std::string AppCaption() {
  return "Vaultra Ver." + VersionDate(ChangeHistoryText()) + " ()";
}

}  // namespace vaultra
