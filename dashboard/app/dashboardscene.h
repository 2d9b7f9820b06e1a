#pragma once

#include <memory>

class AppSettings;
class CoolerModel;
class CursorProvider;
class EventManager;
class FanModel;
class HelpCenterManager;
class HelpCenterModel;
class HotKeyHandler;
class LightingModel;
class QQmlEngine;
class SectionSettingsModel;
class SettingsInfoManager;
class SocialModel;
class TrayNotice;
class Utils;
class ZephManager;

// Everything the dashboard's Qt Quick scene sees, published to an engine: the QML
// types and singletons, the context properties in the order the screens expect them,
// and the models, handed to the platform manager. The program and the scene tests
// build the scene through this one class, so the tests load main.qml on the objects
// the user gets.
//
// Destroy the engine's objects (the window) before the scene: its bindings read these
// objects to the end.
class DashboardScene
{
public:
    // Lighting at start: "Static", grey 128/128/128, full brightness, until the
    // controller reports its own setting.
    static constexpr int kStartGrey = 128;
    static constexpr int kStartBrightness = 255;

    // The scene's fonts, Saira (the application font) and Inter, from the resources.
    static void loadFonts();

    DashboardScene(QQmlEngine &engine, ZephManager *zeph, AppSettings *settings, SettingsInfoManager *systemInfo);
    ~DashboardScene();
    DashboardScene(const DashboardScene &) = delete;
    DashboardScene &operator=(const DashboardScene &) = delete;

    EventManager *eventManager() const { return m_eventManager.get(); }
    HotKeyHandler *hotKeyHandler() const { return m_hotKeyHandler.get(); }
    TrayNotice *trayNotice() const { return m_trayNotice.get(); }
    LightingModel *lightingModel() const { return m_lightingModel.get(); }
    CoolerModel *cpuCooler() const { return m_cpuCooler.get(); }
    CoolerModel *gpuCooler() const { return m_gpuCooler.get(); }
    SectionSettingsModel *systemInformationModel() const { return m_systemInformationModel.get(); }

private:
    SettingsInfoManager *const m_systemInfo;
    // Declared in the order they are made, so they go in reverse.
    std::unique_ptr<CursorProvider> m_cursorProvider;
    std::unique_ptr<EventManager> m_eventManager;
    std::unique_ptr<HotKeyHandler> m_hotKeyHandler;
    std::unique_ptr<Utils> m_utils;
    std::unique_ptr<TrayNotice> m_trayNotice;
    std::unique_ptr<SectionSettingsModel> m_systemInformationModel;
    std::unique_ptr<HelpCenterModel> m_helpCenterModel;
    std::unique_ptr<HelpCenterManager> m_helpCenterManager;
    std::unique_ptr<SocialModel> m_socialModel;
    std::unique_ptr<LightingModel> m_lightingModel;
    std::unique_ptr<FanModel> m_cpuFanModel;
    std::unique_ptr<CoolerModel> m_cpuCooler;
    std::unique_ptr<FanModel> m_gpuFanModel;
    std::unique_ptr<CoolerModel> m_gpuCooler;
};
