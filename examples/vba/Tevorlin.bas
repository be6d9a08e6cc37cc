' SPDX-License-Identifier: MIT
' Tevorlin for VBA and VB6: the declarations, and a table filled.
'
' 64-bit Office (VBA 7, Win64) calls tevorlin.dll from the win64 zip's bin folder directly:
' x64 has one calling convention. 32-bit Office and VB6 can only call stdcall functions, so
' they call tevorlin_stdcall.dll from the win32 zip's bin folder, which holds the library
' itself and needs no other file. Give the DLL's full path after Lib (for example
' "C:\Tevorlin\bin\tevorlin_stdcall.dll"), or put it in a folder on PATH.
Option Explicit

#If VBA7 And Win64 Then
Private Declare PtrSafe Function GeneratedGammaCurve Lib "tevorlin.dll" _
    (ByRef curve As Long, ByVal gamma As Double, ByVal levelMultiplier As Long, _
     ByVal peakScale As Long, ByVal mode As Long, ByVal subMode As Long) As Long
#ElseIf VBA7 Then
Private Declare PtrSafe Function GeneratedGammaCurve Lib "tevorlin_stdcall.dll" _
    Alias "GeneratedGammaCurveStdcall" _
    (ByRef curve As Long, ByVal gamma As Double, ByVal levelMultiplier As Long, _
     ByVal peakScale As Long, ByVal mode As Long, ByVal subMode As Long) As Long
#Else
Private Declare Function GeneratedGammaCurve Lib "tevorlin_stdcall.dll" _
    Alias "GeneratedGammaCurveStdcall" _
    (ByRef curve As Long, ByVal gamma As Double, ByVal levelMultiplier As Long, _
     ByVal peakScale As Long, ByVal mode As Long, ByVal subMode As Long) As Long
#End If

' The typical call's table: 256 codes, entry 255 is 4060. Returns 0, or -1 for a gamma
' outside 0 to 5 (the table then stays as it was).
Public Function TypicalGammaTable(ByRef table() As Long) As Long
    ReDim table(0 To 255)
    TypicalGammaTable = GeneratedGammaCurve(table(0), 2.2, 16, 255, 1, 0)
End Function
