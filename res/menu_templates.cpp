#include <stdexcept>

#include "res/menu_template.h"

namespace res {
namespace {

const std::vector<MenuItemTemplate> kTrayMenu = {
    {32777, "RAS接続", {}},
    {32778, "RAS切断", {}},
    {32776, "手動転送", {}},
    {32780, "転送ｷｬﾝｾﾙ", {}},
    {32775, "IPｱﾄﾞﾚｽをｺﾋﾟｰ", {}},
    {0, nullptr, {}},
    {0, "ﾍﾙﾌﾟ", {{9, "TAVEKﾍﾙﾌﾟ", {}}, {32779, "ﾊﾞｰｼﾞｮﾝ情報", {}}}},
    {32773, "終了", {}},
};

}  // namespace

const std::vector<MenuItemTemplate>& PopupMenuById(int id) {
  if (id == 136) return kTrayMenu;
  throw std::out_of_range("no menu with that id");
}

}  // namespace res
