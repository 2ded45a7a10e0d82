<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name></name>
    <message id="Welcome to Vantor">
        <source>Welcome to Vantor</source>
        <translation>Vantor へようこそ</translation>
    </message>
    <message id="Starting engine…">
        <source>Starting engine…</source>
        <translation>エンジンを起動中…</translation>
    </message>
    <message id="App.Placeholder.EngineRunning">
        <source>Engine running on port %1</source>
        <translation>エンジンはポート %1 で動作中</translation>
    </message>
    <message id="App.Placeholder.EngineUnreachable">
        <source>Engine not reachable on port %1</source>
        <translation>ポート %1 のエンジンに接続できません</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Header">
        <source>Default working folder</source>
        <translation>デフォルトの作業フォルダ</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Footer">
        <source>New tasks start in this folder unless an agent sets its own.</source>
        <translation>エージェントが独自に設定しない限り、新しいタスクはこのフォルダで開始します。</translation>
    </message>
    <message id="Settings.DefaultWorkingFolder.Empty">
        <source>No folder set</source>
        <translation>フォルダが設定されていません</translation>
    </message>
</context>
</TS>
