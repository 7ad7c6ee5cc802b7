/*
 * Gives typed access to the table of fight scenes, whose rows supply the scene paths that the
 * loader turns into addresses.
 */
#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Level_scene": a fight scene (key from 1).
class Level_sceneBean : public IDataBean {
public:
    int Id = 0;
    std::string Name;
    std::string Path;  // scene under "Assets/MyGame/Scenes/"

    static const FieldTable<Level_sceneBean>& Fields();
};

class Level_sceneMgr : public ExcelParser::DataMgrBase<Level_sceneMgr> {
public:
    std::string GetXlsxPath() const override { return "Level_scene"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Level_sceneBean>(); }
    // The cast relies on GetBeanType naming the same row type; a null row stays null.
    const Level_sceneBean* GetDataById(int id) const { return static_cast<const Level_sceneBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
