/*
 * Maps the main window's pages to their button names, captions and form names through one static
 * table kept in Page order, so entry k − 1 belongs to page value k. InfoOf and PageClassOf read
 * every lookup through that table, and FormOfPage names the form of seven pages.
 */
#include "app/calc/page_table.h"

#include <algorithm>

namespace vaultra {

std::optional<FormId> FormOfPage(Page page) {
  switch (page) {
    case Page::kModel:
      return FormId::kModel;
    case Page::kGround:
      return FormId::kGround;
    case Page::kDimensions:
      return FormId::kDimensions;
    case Page::kPoints:
      return FormId::kPoints;
    case Page::kLoads:
      return FormId::kLoads;
    case Page::kMaterial:
      return FormId::kMaterial;
    case Page::kOtherChecks:
      return FormId::kOtherChecks;
    // The other five pages (conditions, result files, member force, RC check, preview) give
    // nullopt.
    default:
      return std::nullopt;
  }
}

const std::array<PageInfo, kPageCount>& PageTable() {
  static const std::array<PageInfo, kPageCount> kTable = {{
      {Page::kModel, "Pg11MDL", "モデル入力", "TFm11MDL"},
      {Page::kGround, "Pg12JBN", "地 盤 入 力", "TFm12JBN"},
      {Page::kDimensions, "Pg13SiZ", "寸法の変更", "TFm13SiZ"},
      {Page::kPoints, "Pg14POS", "着目点確認", "TFm14POS"},
      {Page::kLoads, "Pg15KAJ", "荷重の設定", "TFm15KAJ"},
      {Page::kMaterial, "Pg16KYD", "材料強度設定", "TFm16KYD"},
      {Page::kConditions, "Pg20vO1", "条件ﾌｧｲﾙ確認", "TFm20vO1"},
      {Page::kResultFiles, "Pg30F32", "結果ﾌｧｲﾙ確認", "TFm30F32"},
      {Page::kMemberForce, "Pg31DAN", "断面力の確認", "TFm31DAN"},
      {Page::kRcCheck, "Pg32OR1", "応力照査･鉄筋", "TFm32OR1"},
      {Page::kOtherChecks, "Pg33OR2", "応力照査･その他", "TFm33OR2"},
      {Page::kPreview, "Pg34PrV", "設計書.確認", ""},
  }};
  return kTable;
}

const PageInfo& InfoOf(Page page) {
  // Out-of-range values are clamped, so page value 0 reads the model entry and 13 reads the
  // preview entry.
  const int k = std::clamp(static_cast<int>(page), 1, kPageCount);
  return PageTable()[static_cast<std::size_t>(k - 1)];
}

int PageClassOf(std::string_view button) {
  if (button.size() < 3) return 0;
  // For "Pg11MDL" the third character '1' is 0x31, and 0x31 & 7 = 1; a button shorter than three
  // characters gives class 0.
  return static_cast<unsigned char>(button[2]) & 7;
}

int PageClassOf(Page page) {
  return PageClassOf(InfoOf(page).button);
}

}  // namespace vaultra
