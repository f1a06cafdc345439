# The unity groups of ryn_game, written by scripts/unity-groups (run it again after
# adding or moving many sources). A source named in no group is compiled on its own.

set_source_files_properties(
  characters/AffectFlagTable.cpp
  characters/AttackTables.cpp
  characters/AuraRules.cpp
  characters/CostumeSkin.cpp
  characters/CreateHumanRules.cpp
  characters/EquipmentRules.cpp
  characters/HumanAfterimage.cpp
  characters/HumanDecalTables.cpp
  characters/HumanDrawTables.cpp
  characters/HumanLabelRules.cpp
  characters/HumanRecordHelpers.cpp
  characters/HumanSizeTable.cpp
  characters/KNHumanAffects.cpp
  characters/KNHumanAttachedEffects.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP characters_1)
set_source_files_properties(
  characters/KNHuman.cpp
  characters/KNHumanRecordPackets.cpp
  characters/KNHumanSignatureFx.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP characters_1_r1)
set_source_files_properties(
  characters/KNHumanAttachedRules.cpp
  characters/KNHumanAttack.cpp
  characters/KNHumanCompanions.cpp
  characters/KNHumanEquipment.cpp
  characters/KNHumanFrameMotion.cpp
  characters/KNHumanLabelPlacement.cpp
  characters/KNHumanLabels.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP characters_2)
set_source_files_properties(
  characters/SkillVisualTable.cpp
  characters/WeaponStance.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP characters_2_r1)
set_source_files_properties(
  characters/KNHumanLookPackets.cpp
  characters/KNHumanMotionEffects.cpp
  characters/KNHumanMovePackets.cpp
  characters/KNHumanNameTag.cpp
  characters/KNHumanPackets.cpp
  characters/KNHumanPicking.cpp
  characters/KNHumanRemoval.cpp
  characters/KNHumanRender.cpp
  characters/KNHumanShadow.cpp
  characters/KNHumanSkillPieces.cpp
  characters/KNHumanSkillVisuals.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP characters_3)
set_source_files_properties(
  characters/KNHumanStatusPackets.cpp
  characters/MonsterLook.cpp
  characters/MotionTables.cpp
  characters/PacketAttack.cpp
  characters/PacketMove.cpp
  characters/RouteAttempt.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP characters_4)
set_source_files_properties(
  core/Log.cpp
  core/TimerManager.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_1)
set_source_files_properties(
  core/app/ChanceTable.cpp
  core/app/ClientVersion.cpp
  core/app/GameCursor.cpp
  core/app/NewApp.cpp
  core/app/NewAppDisplay.cpp
  core/app/NewAppFirstFrame.cpp
  core/app/NewAppInput.cpp
  core/app/NewAppLoop.cpp
  core/app/NewAppMsgProc.cpp
  core/app/NewAppRenderFrame.cpp
  core/app/ProgramAccelerators.cpp
  core/app/RequestRestart.cpp
  core/app/WinMain.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_app_1)
set_source_files_properties(
  core/data/CharacterRecord.cpp
  core/data/DataFile.cpp
  core/data/ExperienceTables.cpp
  core/data/FetchUrlText.cpp
  core/data/GameTables.cpp
  core/data/ItemHelp.cpp
  core/data/ItemList.cpp
  core/data/ItemNames.cpp
  core/data/KeyValueLines.cpp
  core/data/MountStats.cpp
  core/data/MoveWindow.cpp
  core/data/PacketCreateHuman.cpp
  core/data/PacketEnterWorldResult.cpp
  core/data/Records.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_data_1)
set_source_files_properties(
  core/data/ScreenProjection.cpp
  core/data/ServerList.cpp
  core/data/SkillRules.cpp
  core/data/StartupData.cpp
  core/data/StrDef.cpp
  core/data/TextLines.cpp
  core/data/Weather.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_data_2)
set_source_files_properties(
  core/input/EventTranslator.cpp
  core/input/EventTranslatorCamera.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_input_1)
set_source_files_properties(
  core/loading/LoadingScreen.cpp
  core/loading/LoadingScreenDraw.cpp
  core/loading/LoadingTips.cpp
  core/loading/LoadingTitle.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_loading_1)
set_source_files_properties(
  core/net/ChatCommand.cpp
  core/net/ChatRecords.cpp
  core/net/CipherPacket.cpp
  core/net/ConnectToServer.cpp
  core/net/PacketHeader.cpp
  core/net/PacketMinimumSize.cpp
  core/net/PacketSocket.cpp
  core/net/PlaySoundIndex.cpp
  core/net/SendPacket.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_net_1)
set_source_files_properties(
  core/profile/CharacterSlots.cpp
  core/profile/LoginProfile.cpp
  core/profile/ProfileText.cpp
  core/profile/RestartTicket.cpp
  core/profile/SessionSecret.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_profile_1)
set_source_files_properties(
  core/scene/AccountData.cpp
  core/scene/EnterWorld.cpp
  core/scene/KNScene.cpp
  core/scene/KNSceneCameraPath.cpp
  core/scene/KNSceneFieldLoading.cpp
  core/scene/KNSceneFieldReload.cpp
  core/scene/KNSceneGround.cpp
  core/scene/KNSceneLayout.cpp
  core/scene/KNScenePackets.cpp
  core/scene/ObjectManager.cpp
  core/scene/ObjectManagerTables.cpp
  core/scene/TextLists.cpp
  core/scene/TreeNode.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_scene_1)
set_source_files_properties(
  core/sound/CSound.cpp
  core/sound/MusicNames.cpp
  core/sound/MusicStream.cpp
  core/sound/SoundManager.cpp
  core/sound/UnpackMusicFile.cpp
  core/sound/WaveFile.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP core_sound_1)
set_source_files_properties(
  effects/EffectDraw.cpp
  effects/EffectMeshVertices.cpp
  effects/FxBeam.cpp
  effects/FxEagle.cpp
  effects/FxGeometry.cpp
  effects/FxMeshPiece.cpp
  effects/FxProjectileSpec.cpp
  effects/FxSequence.cpp
  effects/FxSpawners.cpp
  effects/FxStone.cpp
  effects/FxSwitches.cpp
  effects/FxSword.cpp
  effects/KNArrow.cpp
  effects/KNArrowImpact.cpp
  effects/KNArrowRender.cpp
  effects/KNDrop.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP effects_1)
set_source_files_properties(
  effects/KNEffectDust.cpp
  effects/KNEffectSWSwingDecorations.cpp
  effects/KNEffectSpark2.cpp
  effects/KNShadeGround.cpp
  effects/KNSkillDoubleSwing.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP effects_1_r1)
set_source_files_properties(
  effects/KNEffect.cpp
  effects/KNEffectBillBoard.cpp
  effects/KNEffectBillBoard2.cpp
  effects/KNEffectBillBoard3.cpp
  effects/KNEffectBillBoard4.cpp
  effects/KNEffectBillBoardDraw.cpp
  effects/KNEffectBillBoardMotion.cpp
  effects/KNEffectCharge.cpp
  effects/KNEffectFireWork.cpp
  effects/KNEffectParticle.cpp
  effects/KNEffectSWSwing.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP effects_2)
set_source_files_properties(
  effects/KNEffectSWSwingRender.cpp
  effects/KNEffectSkinMesh.cpp
  effects/KNEffectSkinMeshMotion.cpp
  effects/KNEffectSpark.cpp
  effects/KNEffectStart.cpp
  effects/KNRain.cpp
  effects/KNShade.cpp
  effects/KNSkillAimDecal.cpp
  effects/KNSkillBash.cpp
  effects/KNSkillCure.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP effects_3)
set_source_files_properties(
  effects/KNSkillFlash.cpp
  effects/KNSkillFlight.cpp
  effects/KNSkillHolyTouch.cpp
  effects/KNSkillMagicShield.cpp
  effects/KNSkillSpChange.cpp
  effects/KNSkillSpeedUp.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP effects_4)
set_source_files_properties(
  effects/KNSkillThunderBolt.cpp
  effects/KNSkillTimer.cpp
  effects/KNSkillTownPortal.cpp
  effects/KNSnow.cpp
  effects/SkillPieces.cpp
  effects/WeatherArea.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP effects_5)
set_source_files_properties(
  field/chat/ChatChannelTable.cpp
  field/chat/ChatLineRules.cpp
  field/chat/ChatRows.cpp
  field/chat/FieldChatSkin.cpp
  field/chat/KNFieldSceneChatLine.cpp
  field/chat/KNFieldSceneFrameNotices.cpp
  field/chat/KNFieldSceneNoticePackets.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_chat_1)
set_source_files_properties(
  field/chat/KNFieldSceneChatPackets.cpp
  field/chat/KNFieldSceneChatPanel.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_chat_1_r1)
set_source_files_properties(
  field/combat/AttackEffectHelpers.cpp
  field/combat/AttackResult.cpp
  field/combat/CombatTune.cpp
  field/combat/KNFieldSceneAttackAreaEffects.cpp
  field/combat/KNFieldSceneAttackSpeed.cpp
  field/combat/KNFieldSceneAttackTexts.cpp
  field/combat/KNFieldSceneExplosionGrid.cpp
  field/combat/KNFieldSceneTargets.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_combat_1)
set_source_files_properties(
  field/combat/KNFieldSceneAttackDamage.cpp
  field/combat/KNFieldSceneAttackEffects.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_combat_1_r1)
set_source_files_properties(
  field/combat/KNFieldSceneWeaponTrail.cpp
  field/combat/SkillSlots.cpp
  field/combat/WeaponDamage.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_combat_2)
set_source_files_properties(
  field/hud/BuffIconControls.cpp
  field/hud/ChannelStatusReads.cpp
  field/hud/ChannelWindowList.cpp
  field/hud/HudPanelParts.cpp
  field/hud/KNFieldSceneBuffIcons.cpp
  field/hud/KNFieldSceneBuffList.cpp
  field/hud/KNFieldSceneChannelWindow.cpp
  field/hud/KNFieldSceneControlChat.cpp
  field/hud/KNFieldSceneControlEvents.cpp
  field/hud/KNFieldSceneFrameHud.cpp
  field/hud/KNFieldSceneHudFrames.cpp
  field/hud/KNFieldSceneHudMenu.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_hud_1)
set_source_files_properties(
  field/hud/KNFieldSceneControlPanels.cpp
  field/hud/KNFieldSceneMinimap.cpp
  field/hud/KNFieldSceneStatusValues.cpp
  field/hud/KNFieldSceneTargetPanel.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_hud_1_r1)
set_source_files_properties(
  field/hud/KNFieldSceneOtherBuffIcons.cpp
  field/hud/KNFieldSceneStatusDisplay.cpp
  field/hud/KNFieldSceneTextInput.cpp
  field/hud/KNFieldSceneWindowPackets.cpp
  field/hud/MinimapData.cpp
  field/hud/StatusDisplayRules.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_hud_2)
set_source_files_properties(
  field/hunt/AutoHuntRules.cpp
  field/hunt/BotPathRecorder.cpp
  field/hunt/BotReconnectState.cpp
  field/hunt/HuntLocations.cpp
  field/hunt/KNFieldSceneAutoHunt.cpp
  field/hunt/KNFieldSceneHuntPanel.cpp
  field/hunt/KNFieldSceneRide.cpp
  field/hunt/MountFood.cpp
  field/hunt/RideRoutes.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_hunt_1)
set_source_files_properties(
  field/input/KNFieldSceneCharKeys.cpp
  field/input/KNFieldSceneCommands.cpp
  field/input/KNFieldSceneInput.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_input_1)
set_source_files_properties(
  field/items/KNFieldSceneGroundItems.cpp
  field/items/KNFieldSceneGroundObject.cpp
  field/items/KNFieldSceneItemChoices.cpp
  field/items/KNFieldSceneItemText.cpp
  field/items/KNFieldSceneTooltip.cpp
  field/items/KNFieldSceneTrashCleanup.cpp
  field/items/TypedAmount.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_items_1)
set_source_files_properties(
  field/npc/DailyMissionRecord.cpp
  field/npc/KNFieldSceneConfirm.cpp
  field/npc/KNFieldSceneDailyMission.cpp
  field/npc/KNFieldSceneDonateShop.cpp
  field/npc/KNFieldSceneMacroMessage.cpp
  field/npc/KNFieldSceneMarket.cpp
  field/npc/KNFieldSceneNpcClicks.cpp
  field/npc/KNFieldSceneNpcWindows.cpp
  field/npc/KNFieldScenePortalLists.cpp
  field/npc/KNFieldSceneResurrection.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_npc_1)
set_source_files_properties(
  field/npc/KNFieldSceneDailyMissionPanel.cpp
  field/npc/KNFieldSceneDonateShopWindow.cpp
  field/npc/KNFieldSceneSpecialShop.cpp
  field/npc/MacroFactory.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_npc_1_r1)
set_source_files_properties(
  field/scene/FieldRequests.cpp
  field/scene/FieldScenePlacing.cpp
  field/scene/KNFieldSceneCameraViews.cpp
  field/scene/KNFieldSceneCountdowns.cpp
  field/scene/KNFieldSceneCreateHuman.cpp
  field/scene/KNFieldSceneFrame.cpp
  field/scene/KNFieldSceneFrameArena.cpp
  field/scene/KNFieldSceneFrameTimers.cpp
  field/scene/KNFieldSceneFrameWalk.cpp
  field/scene/KNFieldSceneFrameZones.cpp
  field/scene/KNFieldScenePacketTable.cpp
  field/scene/KNFieldScenePackets.cpp
  field/scene/KNFieldSceneSetup.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_scene_1)
set_source_files_properties(
  field/scene/KNFieldSceneFrameSky.cpp
  field/scene/KNFieldSceneSetupGrids.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_scene_1_r1)
set_source_files_properties(
  field/scene/KNFieldSceneSetupLayout.cpp
  field/scene/KNFieldSceneSetupMinimap.cpp
  field/scene/KNFieldSceneSetupPanels.cpp
  field/scene/KNFieldSceneSetupWorld.cpp
  field/scene/KNFieldSceneStatePackets.cpp
  field/scene/KNFieldSceneWeather.cpp
  field/scene/KNFieldSceneWorldEntry.cpp
  field/scene/ServerListCount.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_scene_2)
set_source_files_properties(
  field/social/GuildMarkBitmap.cpp
  field/social/GuildMarkCache.cpp
  field/social/GuildMarkDownloads.cpp
  field/social/KNFieldSceneContextMenu.cpp
  field/social/KNFieldSceneFriendPackets.cpp
  field/social/KNFieldSceneGuildMarks.cpp
  field/social/KNFieldSceneKillLog.cpp
  field/social/KNFieldScenePartyColours.cpp
  field/social/KNFieldScenePartySkill.cpp
  field/social/KNFieldSceneSocialChecks.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP field_social_1)
set_source_files_properties(
  pregame/CharacterPage.cpp
  pregame/CharacterRequests.cpp
  pregame/KNSelectCharScene.cpp
  pregame/KNSelectCharSceneCards.cpp
  pregame/KNSelectCharSceneFrame.cpp
  pregame/KNSelectCharScenePackets.cpp
  pregame/KNSelectCharScenePicking.cpp
  pregame/KNSelectServerSceneFrame.cpp
  pregame/KNSelectServerSceneLists.cpp
  pregame/LauncherHandoff.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP pregame_1)
set_source_files_properties(
  pregame/KNSelectCharSceneInput.cpp
  pregame/KNSelectCharSceneShowcase.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP pregame_1_r1)
set_source_files_properties(
  pregame/LoginRequest.cpp
  pregame/ServerLists.cpp
  pregame/ServerStatus.cpp
  pregame/ShowcaseFile.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP pregame_2)
set_source_files_properties(
  render/BoneAnimation.cpp
  render/CursorPickRay.cpp
  render/D3DDevice.cpp
  render/DeviceChoice.cpp
  render/DisplayEnumeration.cpp
  render/DisplayModes.cpp
  render/DisplaySwitch.cpp
  render/DrawUISpriteRecord.cpp
  render/FontSettings.cpp
  render/FrameServices.cpp
  render/GaussianTaps.cpp
  render/KNFont2.cpp
  render/KNFont3.cpp
  render/MeshManager.cpp
  render/ObjectFootprints.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_1)
set_source_files_properties(
  render/PostProcessor.cpp
  render/PostProcessorFrame.cpp
  render/PostShaderPrograms.cpp
  render/RenderDevice.cpp
  render/ShadowCasterPass.cpp
  render/SpriteDraws.cpp
  render/StateBlocks.cpp
  render/StateSnapshotRestore.cpp
  render/SurfaceFile.cpp
  render/TextRenderer.cpp
  render/TextTexturePool.cpp
  render/TextureResolution.cpp
  render/TextureSetRecordDraws.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_2)
set_source_files_properties(
  render/lights/LightPoolRenderer.cpp
  render/lights/LightSelection.cpp
  render/lights/PoolLight.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_lights_1)
set_source_files_properties(
  render/mesh/KNMesh.cpp
  render/mesh/KNMeshDraw.cpp
  render/mesh/ListedTexture.cpp
  render/mesh/MeshBounds.cpp
  render/mesh/PartMeshFile.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_mesh_1)
set_source_files_properties(
  render/shadow/ShadowCasters.cpp
  render/shadow/ShadowMap.cpp
  render/shadow/ShadowPassNode.cpp
  render/shadow/ShadowProjection.cpp
  render/shadow/ShadowReceiver.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_shadow_1)
set_source_files_properties(
  render/skin/BoneAnchors.cpp
  render/skin/CMeshDraw.cpp
  render/skin/CMeshLoad.cpp
  render/skin/CMeshOutline.cpp
  render/skin/CMeshTrails.cpp
  render/skin/KNSkinMesh.cpp
  render/skin/KNSkinMeshParts.cpp
  render/skin/KNSkinMeshSparkles.cpp
  render/skin/SkinFrame.cpp
  render/skin/SkinLogOnce.cpp
  render/skin/SkinPartNames.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_skin_1)
set_source_files_properties(
  render/texture/TextureDynamicSlots.cpp
  render/texture/TextureFile.cpp
  render/texture/TextureLoad.cpp
  render/texture/TextureManager.cpp
  render/texture/TextureMinimap.cpp
  render/texture/TextureSetStore.cpp
  render/texture/UITextureSet.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP render_texture_1)
set_source_files_properties(
  ui/CharSteps.cpp
  ui/FindScrollableListBox.cpp
  ui/GridActionSupport.cpp
  ui/GridRules.cpp
  ui/ItemRequests.cpp
  ui/ItemTooltipGeneral.cpp
  ui/MultiLineText.cpp
  ui/SButton.cpp
  ui/SCheckBox.cpp
  ui/SControl.cpp
  ui/SControlContainer.cpp
  ui/SCursor.cpp
  ui/SGridControl.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP ui_1)
set_source_files_properties(
  ui/ItemGridRules.cpp
  ui/ItemTooltipPrices.cpp
  ui/SEditableText.cpp
  ui/SPanel.cpp
  ui/TouchHudActions.cpp
  ui/TouchHudPanels.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP ui_1_r1)
set_source_files_properties(
  ui/SGridControlDraw.cpp
  ui/SGridControlDrop.cpp
  ui/SGridControlInput.cpp
  ui/SGridControlItem.cpp
  ui/SGridControlPress.cpp
  ui/SListBox.cpp
  ui/SListBoxItem.cpp
  ui/SMessageBox.cpp
  ui/SMessagePanel.cpp
  ui/SProgressBar.cpp
  ui/SScrollBar.cpp
  ui/SText.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP ui_2)
set_source_files_properties(
  ui/SWindowPanel.cpp
  ui/SettingsSlider.cpp
  ui/SkillTooltipRows.cpp
  ui/TextWrap.cpp
  ui/TouchHud.cpp
  ui/TouchHudJoystick.cpp
  ui/TouchHudLayout.cpp
  ui/UIContext.cpp
  ui/UILayout.cpp
  ui/UIScale.cpp
  ui/UISpriteRecord.cpp
  ui/UIText.cpp
  ui/UITextureSets.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP ui_3)
set_source_files_properties(
  windows/AddSettingsPanel.cpp
  windows/ApplySettings.cpp
  windows/AuctionCatalogue.cpp
  windows/AuctionDialog.cpp
  windows/AuctionRecords.cpp
  windows/AuctionWindow.cpp
  windows/CMission.cpp
  windows/CharStateHud.cpp
  windows/CharStateSkin.cpp
  windows/ChatChannels.cpp
  windows/ChatCheck.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP windows_1)
set_source_files_properties(
  windows/ClientSettings.cpp
  windows/ClientSettingsIni.cpp
  windows/ConfigBin.cpp
  windows/DungeonReadyRecords.cpp
  windows/ExchangeRecords.cpp
  windows/ExchangeWindow.cpp
  windows/FileIo.cpp
  windows/FollowPanel.cpp
  windows/GpuCaps.cpp
  windows/GraphicsValues.cpp
  windows/InspectWindow.cpp
  windows/MixList.cpp
  windows/OptionGlobals.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP windows_2)
set_source_files_properties(
  windows/SettingsPanel.cpp
  windows/SettingsPanelApply.cpp
  windows/SettingsPanelEvents.cpp
  windows/SettingsPanelPrompt.cpp
  windows/SettingsPanelValues.cpp
  windows/SettingsSkin.cpp
  windows/SliceButton.cpp
  windows/TextHelpers.cpp
  windows/TimedNotice.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP windows_3)
set_source_files_properties(
  world/FieldEdges.cpp
  world/FieldEdgesBuiltIn.cpp
  world/FieldObjectRecord.cpp
  world/GroundScreenTest.cpp
  world/GroundShake.cpp
  world/GroundTextures.cpp
  world/GroundTileLook.cpp
  world/ItemGlow.cpp
  world/KNBike.cpp
  world/KNCamera.cpp
  world/KNDust.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP world_1)
set_source_files_properties(
  world/ItemShine.cpp
  world/KNLight.cpp
  world/KNObjectRender.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP world_1_r1)
set_source_files_properties(
  world/KNFloat.cpp
  world/KNGroundFile.cpp
  world/KNGroundFrame.cpp
  world/KNGroundLava.cpp
  world/KNGroundPick.cpp
  world/KNGroundQueries.cpp
  world/KNGroundRender.cpp
  world/KNHouse.cpp
  world/KNItem.cpp
  world/KNObject.cpp
  world/KNObjectContainer.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP world_2)
set_source_files_properties(
  world/KNObjectView.cpp
  world/KNSea.cpp
  world/KNShip.cpp
  world/KNSun.cpp
  world/KNTree.cpp
  world/SceneryModel.cpp
  world/SkyStars.cpp
  world/SkyVariant.cpp
  TARGET_DIRECTORY ryn_game PROPERTIES UNITY_GROUP world_3)
