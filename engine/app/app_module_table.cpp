/*
 * Builds the table of entry points that the application frame calls in the other modules, and
 * keeps one shared copy of it. AppRealModules fills every slot with the real function. AppModules
 * builds a function-local static from it on its first call, so an entry one caller overwrites is
 * what every later caller sees. The start lists, the release list and the optional modules are
 * each written in the order the header gives for them.
 */
#include "engine/app/app_module_table.h"
#include "engine/app/app_modules.h"
#include "engine/app/engine_api.h"

// Each call returns a new table, untouched by any change made to the shared one from AppModules.
AppModuleTable AppRealModules()
{
    // Designated initializers must follow the member order of AppModuleTable. In releases, the
    // third field is the manager's position in managers. CModelMgr is 15, the last one created,
    // and CSurfaceMgr is 0, the first created and the last released. The value -1 marks the
    // window's tables, such as Camera and MapMesh, which have no manager entry. Each modules entry
    // pairs its use-option bit with its start and stop functions.
    return AppModuleTable {
        .zoro3dInitialize = Zoro3D_Initialize,
        .zoro3dFinalize = Zoro3D_Finalize,
        .zoro3dCreateDevice = Zoro3D_CreateDevice,
        .zoro3dResetDevice = Zoro3D_ResetDevice,
        .zoro3dBeginFrame = Zoro3D_BeginFrame,
        .zoro3dSetScaling2D = Zoro3D_SetScaling2D,
        .zoro3dSetPerspective2D = Zoro3D_SetPerspective2D,
        .managers = { {
            { "CSurfaceMgr", SurfaceInitialize },
            { "CTextureMgr", TextureInitialize },
            { "CSheetMgr", SheetInitialize },
            { "ZoroSimple", ZoroSimple_Initialize },
            { "CFontMgr", FontInitialize },
            { "CPoint2DMgr", Point2DInitialize },
            { "CPoint3DMgr", Point3DInitialize },
            { "CLine2DMgr", Line2DInitialize },
            { "CLine3DMgr", Line3DInitialize },
            { "CPrimitive2DMgr", Primitive2DInitialize },
            { "CPrimitive3DMgr", Primitive3DInitialize },
            { "CSprite2DMgr", Sprite2DInitialize },
            { "CSprite3DMgr", Sprite3DInitialize },
            { "CFontSprite2DMgr", FontSprite2DInitialize },
            { "CFontSprite3DMgr", FontSprite3DInitialize },
            { "CModelMgr", ModelInitialize },
        } },
        .releases = { {
            { "ZoroSimple", ZoroSimple_Finalize, 3 },
            { "MapMesh", MapMeshReleaseAll, -1 },
            { "CModelMgr", ModelFinalize, 15 },
            { "HierarchyMesh", HierarchyMeshReleaseAll, -1 },
            { "Camera", CameraFinalize, -1 },
            { "CSprite3DMgr", Sprite3DFinalize, 12 },
            { "CPoint2DMgr", Point2DFinalize, 5 },
            { "CPoint3DMgr", Point3DFinalize, 6 },
            { "CLine2DMgr", Line2DFinalize, 7 },
            { "CLine3DMgr", Line3DFinalize, 8 },
            { "CPrimitive3DMgr", Primitive3DFinalize, 10 },
            { "ZoroShader", ZoroShader_ReleaseAll, -1 },
            { "CFontSprite3DMgr", FontSprite3DFinalize, 14 },
            { "CFontSprite2DMgr", FontSprite2DFinalize, 13 },
            { "CFontMgr", FontFinalize, 4 },
            { "CSprite2DMgr", Sprite2DFinalize, 11 },
            { "CPrimitive2DMgr", Primitive2DFinalize, 9 },
            { "CSheetMgr", SheetFinalize, 2 },
            { "CTextureMgr", TextureFinalize, 1 },
            { "CSurfaceMgr", SurfaceFinalize, 0 },
        } },
        .windowTables = { {
            { "KeyCurve", KeyCurveInitialize },
            { "Socket", SocketInitialize },
            { "Camera", CameraInitialize },
            { "Light", LightInitialize },
            { "HierarchyMesh", HierarchyMeshInitialize },
            { "MapMesh", MapMeshInitialize },
        } },
        .modules = { {
            { "ZoroMedia", APP_USE_MEDIA, ZoroMedia_Initialize, ZoroMedia_Finalize },
            { "ZoroSound", APP_USE_SOUND, ZoroSound_Initialize, ZoroSound_Finalize },
            { "ZoroMusic", APP_USE_MUSIC, ZoroMusic_Initialize, ZoroMusic_Finalize },
            { "ZoroInput", APP_USE_INPUT, ZoroInput_Initialize, ZoroInput_Finalize },
        } },
        .mciClose = MciClose,
        .socketFinalize = SocketFinalize,
        .keyCurveReleaseAll = KeyCurveReleaseAll,
        .inputRefresh = ZoroInput_Refresh,
        .inputRefreshJoystick = ZoroInput_RefreshJoystick,
        .inputOnMouseWheel = ZoroInput_OnMouseWheel,
        .inputOnLeftDoubleClick = ZoroInput_OnLeftDoubleClick,
        .inputOnRightDoubleClick = ZoroInput_OnRightDoubleClick,
        .inputOnMiddleDoubleClick = ZoroInput_OnMiddleDoubleClick,
        .mciOnNotify = MciOnNotify,
        .socketOnEvent = SocketOnEvent,
        .socketPoll = SocketPoll,
        .mediaOnGraphEvent = ZoroMedia_OnGraphEvent,
    };
}

AppModuleTable& AppModules()
{
    // The language initializes this once, on the first call, and makes that initialization
    // thread-safe. Later calls return the same object, so replaced entries persist.
    static AppModuleTable table = AppRealModules();
    return table;
}
