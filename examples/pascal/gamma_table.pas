{ SPDX-License-Identifier: MIT }
{ Prints a Tevorlin gamma table, as tevorlin-curve prints it, through the Tevorlin unit.

    gamma_table [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]

  The settings default to the typical call (2.2 16 255 1 0). Each is read as tevorlin-curve
  reads it: a decimal gamma, whole numbers in decimal, nothing around them; anything else is
  refused by name, with exit status 2. Built with -dTEVORLIN_DYNAMIC, it loads the library
  through the TevorlinDynamic unit once the settings are read, and says so when it cannot
  (exit status 1). }
program GammaTable;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

uses
  SysUtils, Math, {$IFDEF TEVORLIN_DYNAMIC}TevorlinDynamic{$ELSE}Tevorlin{$ENDIF};

const
  Defaults: array[0..4] of string = ('2.2', '16', '255', '1', '0');
  Names: array[0..4] of string = ('gamma', 'multiplier', 'peak scale', 'mode', 'sub-mode');

var
  Values: array[0..4] of string;
  Settings: array[1..4] of Int32;
  Gamma: Double;
  K: Integer;
  Table: TGammaTable;
{$IFDEF TEVORLIN_DYNAMIC}
  Problem: string;
{$ENDIF}

procedure Refuse(const Message: string);
begin
  WriteLn(ErrOutput, 'gamma_table: ', Message);
  Halt(2);
end;

{ Text without a single '+' before its number, which tevorlin-curve takes as strtod does. }
function WithoutPlus(const Text: string): string;
begin
  if (Length(Text) >= 2) and (Text[1] = '+') and (Text[2] <> '+') and (Text[2] <> '-') then
    Result := Copy(Text, 2, MaxInt)
  else
    Result := Text;
end;

function IsDigit(const Text: string; I: Integer): Boolean;
begin
  Result := (I <= Length(Text)) and (Text[I] >= '0') and (Text[I] <= '9');
end;

{ Whether Text is a decimal number and nothing else: '-' or not, digits with at most one
  point, an exponent or not. Val alone would take '$10', '%10000', '&20', ' 16' and more. }
function IsDecimal(const Text: string; out HasNonZeroDigit: Boolean): Boolean;
var
  I, Digits: Integer;

  procedure SkipDigits;
  begin
    while IsDigit(Text, I) do
    begin
      if Text[I] <> '0' then HasNonZeroDigit := True;
      Inc(Digits);
      Inc(I);
    end;
  end;

begin
  I := 1;
  Digits := 0;
  HasNonZeroDigit := False;
  if (Length(Text) >= 1) and (Text[1] = '-') then Inc(I);
  SkipDigits;
  if (I <= Length(Text)) and (Text[I] = '.') then
  begin
    Inc(I);
    SkipDigits;
  end;
  if Digits = 0 then Exit(False);
  if (I <= Length(Text)) and ((Text[I] = 'e') or (Text[I] = 'E')) then
  begin
    Inc(I);
    if (I <= Length(Text)) and ((Text[I] = '+') or (Text[I] = '-')) then Inc(I);
    if not IsDigit(Text, I) then Exit(False);
    while IsDigit(Text, I) do Inc(I);
  end;
  Result := I > Length(Text);
end;

{ The gamma Text gives, or a refusal naming it: not decimal, or beyond a double's range. }
function ReadGamma(const Text: string): Double;
var
  Decimal: string;
  HasNonZeroDigit: Boolean;
  Code: Integer;
  Mask: TFPUExceptionMask;
begin
  Decimal := WithoutPlus(Text);
  if not IsDecimal(Decimal, HasNonZeroDigit) then
    Refuse('gamma ''' + Text + ''' is not a decimal number');
  { Masked, an overflow gives infinity; unmasked, Free Pascal's Val gives 0 for it. }
  Mask := SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow,
                            exPrecision]);
  Val(Decimal, Result, Code);  { Val reads the same in every locale }
  SetExceptionMask(Mask);
  if (Code <> 0) or IsInfinite(Result) or ((Result = 0) and HasNonZeroDigit) then
    Refuse('gamma ''' + Text + ''' is beyond the range of a double');
end;

{ The 32-bit whole number Text gives in decimal, or a refusal naming the setting. }
function ReadWhole(const Name, Text: string): Int32;
var
  Digits: string;
  Whole: Int64;
  I, Start: Integer;
  Valid: Boolean;
begin
  Digits := WithoutPlus(Text);
  if (Length(Digits) >= 1) and (Digits[1] = '-') then Start := 2 else Start := 1;
  Valid := Length(Digits) >= Start;
  Whole := 0;
  for I := Start to Length(Digits) do
    if Valid then
    begin
      Valid := IsDigit(Digits, I) and (Whole <= High(Int32));  { no Int64 overflow either }
      if Valid then Whole := Whole * 10 + (Ord(Digits[I]) - Ord('0'));
    end;
  if Start = 2 then Whole := -Whole;
  if not Valid or (Whole < Low(Int32)) or (Whole > High(Int32)) then
    Refuse(Name + ' ''' + Text + ''' is not a whole number from -2147483648 to 2147483647');
  Result := Int32(Whole);
end;

begin
  if ParamCount > 5 then
    Refuse('usage: gamma_table [GAMMA [MULTIPLIER [PEAK_SCALE [MODE [SUB_MODE]]]]]');
  for K := 0 to 4 do
    if K < ParamCount then Values[K] := ParamStr(K + 1) else Values[K] := Defaults[K];
  Gamma := ReadGamma(Values[0]);
  for K := 1 to 4 do
    Settings[K] := ReadWhole(Names[K], Values[K]);
{$IFDEF TEVORLIN_DYNAMIC}
  Problem := LoadTevorlin;
  if Problem <> '' then
  begin
{$IFDEF MSWINDOWS}
    WriteLn(ErrOutput, 'gamma_table: ', Problem, ' (put tevorlin.dll beside gamma_table.exe)');
{$ELSE}
    WriteLn(ErrOutput, 'gamma_table: ', Problem,
            ' (install libtevorlin0, or name its folder in LD_LIBRARY_PATH)');
{$ENDIF}
    Halt(1);
  end;
{$ENDIF}
  if GeneratedGammaCurve(@Table[0], Gamma, Settings[1], Settings[2], Settings[3],
                         Settings[4]) <> TEVORLIN_OK then
    Refuse('gamma ' + Values[0] + ' is rejected (it must lie from 0 to 5)');
  for K := 0 to TEVORLIN_TABLE_SIZE - 1 do
    Write(K, ' ', Table[K], #10);
end.
